#include "backend/standin_backend.h"

namespace backend {

StandInBackend::StandInBackend() : core_(server_), ads_(server_, core_) {}

StandInBackend::~StandInBackend() { server_.Stop(); }

}  // namespace backend
