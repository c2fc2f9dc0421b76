/*
 * Init starts the calculator that the constructor made for this form.
 */
#include "runtime/qvform/popups/qvcalculator.h"

QVCalculator::QVCalculator() : qvcalcobj(new qvcalc(this)) { SetName("QVCalculator"); }

void QVCalculator::Init() { qvcalcobj->ShowCalc(); }
