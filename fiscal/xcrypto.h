// The fiscal-document library's cryptography: certificates, keys and signatures.
#pragma once

// Makes the PKI toolkit's functions callable; the toolkit is linked into the program, so
// nothing remains to be done at run time.
void decpki();
