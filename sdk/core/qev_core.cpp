#include "sdk/core/qev_core.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "sdk/resolvers/generated_resolver.h"

namespace qev {

engine::Handle<QEVCore> QEVCore::instance;
bool QEVCore::serializerRegistered = false;

QEVCore::QEVCore()
    : requestResolver(std::make_shared<const QEVRequestResolver>()), responseResolver(std::make_shared<const QEVResponseResolver>()) {}

void QEVCore::Initialize() {
  if (serializerRegistered) return;
  RegisterSdkResolvers();
  serializerRegistered = true;
}

QEVCore* QEVCore::Instance() {
  if (QEVCore* existing = instance.get()) return existing;
  engine::Debug::LogError("QEV is NOT set up!!! Please drag QEVObject to the scene and fill in appId");
  engine::GameObject* decoy = engine::GameObject::Create("QEV Decoy");
  QEVCore* client = decoy->AddComponent<QEVCore>();
  instance = engine::Handle<QEVCore>(client);
  client->isDecoy = true;
  return client;
}

LoginInfo QEVCore::GetLoginInfo(const std::string& forAppId) { return LoginInfo(forAppId, 1); }

void QEVCore::VisitFields(engine::FieldVisitor& visitor) {
  visitor("appId", appId);
  visitor("loginRetry", loginRetry);
  visitor("logRuntime", logRuntime);
  visitor("requestTimeOut", requestTimeOut);
}

void QEVCore::OnComponentCreate() {
  Initialize();
  if (QEVCore* existing = instance.get(); existing && existing != this) {
    if (!existing->isDecoy) {
      engine::Object::Destroy(gameObject());
      return;
    }
    engine::Object::Destroy(existing->gameObject());
  }
  instance = engine::Handle<QEVCore>(this);
  engine::Object::DontDestroyOnLoad(gameObject());
  if (isDecoy) return;
  SetRequestContentType(RequestContentType::MessagePack);
  QEVClient::OnComponentCreate();
}

ENGINE_COMPONENT(QEVCore);

}  // namespace qev
