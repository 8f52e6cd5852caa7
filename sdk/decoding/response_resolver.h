#pragma once
// The SDK client's decoder table: text, the login answer and the mail list have their own decoders;
// every other type is read as a plain-record JSON answer.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "sdk/decoding/type_name.h"
#include "sdk/formatters/response_formatters.h"
#include "sdk/resolvers/qev_response_resolver.h"

namespace qev {

class ResponseResolver {
 public:
  explicit ResponseResolver(std::shared_ptr<const IQEVResponseResolver> responseResolver);

  // The decoder of the type's table entry, or null for a type not in the table.
  std::shared_ptr<const IResponseFormatter<>> GetFormatter(const std::type_info& type) const;

  // The table's decoder of T (which must decode T), else a new JsonFormatter<T>.
  template <class T>
  std::shared_ptr<const IResponseFormatter<T>> GetFormatter() const {
    std::shared_ptr<const IResponseFormatter<>> formatter = GetFormatter(typeid(T));
    if (!formatter) return std::make_shared<formatters::JsonFormatter<T>>();
    auto typed = std::dynamic_pointer_cast<const IResponseFormatter<T>>(formatter);
    if (!typed) throw std::logic_error("the decoder registered for " + TypeFullNameFor<T>() + " does not decode it");
    return typed;
  }

 private:
  std::map<std::type_index, int> lookup;
  std::shared_ptr<const IQEVResponseResolver> responseResolver;
};

}  // namespace qev
