#include "sdk/decoding/response_resolver.h"

namespace qev {

ResponseResolver::ResponseResolver(std::shared_ptr<const IQEVResponseResolver> resolver)
    : lookup{{typeid(std::string), 0}, {typeid(LoginResponse), 1}, {typeid(std::vector<MailBoxItem>), 2}},
      responseResolver(std::move(resolver)) {}

std::shared_ptr<const IResponseFormatter<>> ResponseResolver::GetFormatter(const std::type_info& type) const {
  auto it = lookup.find(type);
  if (it == lookup.end()) return nullptr;
  switch (it->second) {
    case 0: return std::make_shared<formatters::StringFormatter>();
    case 1: return responseResolver ? responseResolver->GetLoginResponseFormatter() : nullptr;
    case 2: return responseResolver ? responseResolver->GetMailBoxResponseFormatter() : nullptr;
    default: return nullptr;
  }
}

}  // namespace qev
