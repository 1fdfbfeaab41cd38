// Random message orders for as long as one likes: every seed from FIRST to
// LAST with STEPS steps each; a failing seed prints its shortest sequence.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/app/message_order.h"

int main(int argc, char** argv) {
    using namespace mikazuki::message_order;
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " FIRST_SEED LAST_SEED STEPS\n";
        return 2;
    }
    const std::uint32_t first = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const std::uint32_t last = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const int count = std::atoi(argv[3]);
    const auto start = std::chrono::steady_clock::now();
    int failures = 0;
    for (std::uint32_t seed = first; seed <= last && seed >= first; ++seed) {
        const std::string failure = PlaySeed(seed, count);
        if (failure.empty()) continue;
        ++failures;
        std::cout << failure << std::endl;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << (last - first + 1) << " seeds of " << count << " steps, " << failures
              << " failing, " << seconds << " s" << std::endl;
    return failures == 0 ? 0 : 1;
}
