// The JSON value used across modules. Member order is kept as it arrived or
// as an operation lists it, since the wire form and the settings file depend on it.
#pragma once

#include <nlohmann/json.hpp>

namespace vardelin {
using Json = nlohmann::ordered_json;
}  // namespace vardelin
