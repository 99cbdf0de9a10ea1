/*
 * Keeps one page factory per management slot in a single table that is filled by registration and
 * read when a sheet is built.
 */
#include "management/managementpages.h"

#include <array>
#include <utility>

namespace {

std::array<ManagementPageFactory, kManagementPageSlots>& Registry()
{
    // Built on the first call, so registration works however early it happens.
    static std::array<ManagementPageFactory, kManagementPageSlots> factories;
    return factories;
}

bool InRange(ManagementPageSlot slot) { return slot >= 0 && slot < kManagementPageSlots; }

} // namespace

ManagementPageFactory SetManagementPage(ManagementPageSlot slot, ManagementPageFactory factory)
{
    if (!InRange(slot))
        return {};
    return std::exchange(Registry()[std::size_t(slot)], std::move(factory));
}

const ManagementPageFactory& ManagementPageFactoryAt(ManagementPageSlot slot)
{
    // Gives out-of-range slots an empty factory that outlives the call, as a reference is
    // returned.
    static const ManagementPageFactory none;
    return InRange(slot) ? Registry()[std::size_t(slot)] : none;
}
