/*
 * Upper-cases the whole input in place and accepts every string.
 */
#include "security/ui/UpperCaseValidator.h"

QValidator::State UpperCaseValidator::validate(QString &input, int &) const
{
    input = input.toUpper();
    return Acceptable;
}
