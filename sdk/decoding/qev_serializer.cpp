#include "sdk/decoding/qev_serializer.h"

#include "engine/core/log.h"

namespace qev {

void QEVSerializer::LogFailure(const std::string& typeName, const char* message) {
  engine::Debug::LogError("Failed to QEVSerializer Deserialize " + typeName + " error: $" + message);
}

}  // namespace qev
