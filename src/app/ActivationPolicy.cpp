/*
 * Keeps the activation policy in one process-wide variable that starts as Accessory; setting it
 * changes nothing else.
 */
#include "ActivationPolicy.h"

namespace gorvina {

namespace {

ActivationPolicy &policySlot()
{
    static ActivationPolicy policy = ActivationPolicy::Accessory;
    return policy;
}

} // namespace

ActivationPolicy applicationActivationPolicy()
{
    return policySlot();
}

void setApplicationActivationPolicy(ActivationPolicy policy)
{
    policySlot() = policy;
}

} // namespace gorvina
