"""The environment of wine_env.sh for the Python scripts that start Wine's
programs: the shell file stays the one place that says what it is."""
import os
import subprocess

WINE_ENV_SH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine_env.sh")


def wine_environment(base=None, **extra):
    """`base` (this process's environment by default) as wine_env.sh leaves it,
    then `extra` on top."""
    listing = subprocess.run(["bash", "-c", 'source "$0" && env -0', WINE_ENV_SH],
                             env=dict(os.environ if base is None else base),
                             check=True, capture_output=True).stdout
    env = dict(entry.split("=", 1) for entry in listing.decode().split("\0") if "=" in entry)
    env.update(extra)
    return env
