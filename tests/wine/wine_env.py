"""The environment of wine_env.sh for the Python scripts that start Wine's
programs: the shell file stays the one place that says what it is."""
import os
import subprocess

WINE_ENV_SH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine_env.sh")


def wine_environment(state, **extra):
    """This process's environment as wine_env.sh leaves it, on the display of
    the desktop whose fixture folder is state (desktop.sh), then extra on top."""
    listing = subprocess.run(["bash", "-c", 'source "$0" && env -0', WINE_ENV_SH],
                             check=True, capture_output=True).stdout
    env = dict(entry.split("=", 1) for entry in listing.decode().split("\0") if "=" in entry)
    with open(os.path.join(state, "display")) as f:
        env["DISPLAY"] = ":" + f.read().strip()
    env.update(extra)
    return env
