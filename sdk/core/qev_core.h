#pragma once
// The SDK client that scenes carry (on "QEVObject"): MessagePack bodies, the SDK's resolvers and the
// login facts. QEVCore::Instance() is the app's entry to the SDK.

#include <memory>

#include "sdk/core/qev_client.h"

namespace qev {

class QEVCore : public QEVClient {
 public:
  QEVCore();

  // Registers the SDK's MessagePack formatter tables; once per process, before the first scene.
  static void Initialize();
  // The process-wide client; a decoy client (logged as a set-up error) when no scene carries one.
  static QEVCore* Instance();

  LoginInfo GetLoginInfo(const std::string& forAppId) override;
  using QEVClient::GetLoginInfo;
  std::shared_ptr<const IQEVRequestResolver> GetRequestResolver() const override { return requestResolver; }
  std::shared_ptr<const IQEVResponseResolver> GetResponseResolver() const override { return responseResolver; }

  void VisitFields(engine::FieldVisitor& visitor) override;

  bool isDecoy = false;

 protected:
  void OnComponentCreate() override;

 private:
  // Made before the base class's creation step reads them.
  std::shared_ptr<const IQEVRequestResolver> requestResolver;
  std::shared_ptr<const IQEVResponseResolver> responseResolver;

  static engine::Handle<QEVCore> instance;
  static bool serializerRegistered;
};

}  // namespace qev
