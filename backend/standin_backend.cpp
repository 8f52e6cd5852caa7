#include "backend/standin_backend.h"

namespace backend {

StandInBackend::StandInBackend() : core_(server_) {}

StandInBackend::~StandInBackend() { server_.Stop(); }

}  // namespace backend
