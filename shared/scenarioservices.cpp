#include "shared/scenarioservices.h"

namespace nivor {

ScenarioServices& GetScenarioServices()
{
    static ScenarioServices services;
    return services;
}

} // namespace nivor
