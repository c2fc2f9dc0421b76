/*
 * Each message ends with std::endl, so it is flushed at once.
 */
#include "platform/utility/utility.h"

#include <iostream>

void qvsndwm(const std::string& text) { std::cout << text << std::endl; }
