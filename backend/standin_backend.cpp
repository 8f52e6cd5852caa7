#include "backend/standin_backend.h"

namespace backend {

StandInBackend::StandInBackend()
    : core_(server_), users_(server_, core_), apps_(server_, core_), sessions_(server_, core_), ads_(server_, core_),
      game_(server_, core_) {}

StandInBackend::~StandInBackend() { server_.Stop(); }

}  // namespace backend
