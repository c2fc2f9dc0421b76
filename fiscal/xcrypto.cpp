/*
 * Defines decpki as an empty function, so calling it changes nothing.
 */
#include "fiscal/xcrypto.h"

void decpki() {}
