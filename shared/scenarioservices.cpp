/*
 * Keeps one process-wide set of services; installing replaces it whole, so functions left out
 * become empty.
 */
#include "shared/scenarioservices.h"

#include <utility>

namespace nivor {

namespace {
ScenarioServices g_services;
} // namespace

ScenarioServices SetScenarioServices(ScenarioServices services) { return std::exchange(g_services, std::move(services)); }

const ScenarioServices& CurrentScenarioServices() { return g_services; }

} // namespace nivor
