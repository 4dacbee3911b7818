// Registers the game with the push-messaging service at start: checks that
// the service can run, subscribes to the topic every installation shares,
// asks for the permission to show notifications, creates the game's
// notification channel and writes every incoming token and message to the
// log. Receiving a message changes nothing but the log; a token's value is
// never written anywhere.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/system/PushService.h"

class PushAnalyticsWrapper : public engine::ComponentOf<PushAnalyticsWrapper> {
public:
    // A weak reference: it reads empty once the wrapper is gone.
    static engine::Ref<PushAnalyticsWrapper> Instance;

    std::string topic = "/topics/all";

    void awake() override;
    void onDisable() override;
    void onDestroy() override;

    void InitializePushMessaging();
    bool LogTaskCompletion(const engine::push::Task& task, const std::string& operation);
    void CreateChannel(const std::string& id, const std::string& name, const std::string& desc, int importance);
    void OnTokenReceived(const std::string& sender, const std::string& token);
    void OnMessageReceived(const std::string& sender, const engine::push::Message& message);

    void fields(engine::FieldVisitor& v) override { v("topic", topic); }

private:
    int tokenHandler_ = 0;
    int messageHandler_ = 0;
};
