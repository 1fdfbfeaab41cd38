// The driver's scenario of random message order (message_order_scenario.cpp).
#pragma once

namespace driver {

// A few fixed seeds of random messages and steps against the real program.
void MessageOrder();

}  // namespace driver
