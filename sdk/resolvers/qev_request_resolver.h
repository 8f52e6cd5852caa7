#pragma once
// Writes request bodies: event batches and the login record as MessagePack, JSON models as UTF-8 JSON.

#include <vector>

#include "sdk/base/request_info.h"
#include "sdk/base/serializable_object.h"
#include "sdk/models/event_item.h"
#include "sdk/models/login_info.h"

namespace qev {

template <class TInput>
class IRequestResolver {
 public:
  virtual ~IRequestResolver() = default;
  virtual void Resolve(RequestInfo& requestInfo, const TInput& input) const = 0;
};

class IQEVRequestResolver : public IRequestResolver<std::vector<EventItem>>,
                            public IRequestResolver<LoginInfo>,
                            public IRequestResolver<ISerializableObject> {
 public:
  using IRequestResolver<std::vector<EventItem>>::Resolve;
  using IRequestResolver<LoginInfo>::Resolve;
  using IRequestResolver<ISerializableObject>::Resolve;
};

// Stateless; usable from any thread.
class QEVRequestResolver final : public IQEVRequestResolver {
 public:
  // The batch with the default options; content type "application/x-msgpack".
  void Resolve(RequestInfo& requestInfo, const std::vector<EventItem>& events) const override;
  // The 13-element login record; content type "application/x-msgpack".
  void Resolve(RequestInfo& requestInfo, const LoginInfo& loginInfo) const override;
  // The model's JSON text; the content type stays as it is.
  void Resolve(RequestInfo& requestInfo, const ISerializableObject& model) const override;
};

}  // namespace qev
