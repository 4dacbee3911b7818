/*
 * Sets up push messaging in a chain of asynchronous steps that starts when the component wakes.
 * The first wrapper claims Instance and runs the dependency check; a zero status leads to
 * InitializePushMessaging, which registers the handlers, subscribes and asks for permission. The
 * channel is created once the subscription task has ended. Handler ids are kept in the object, so
 * that onDisable can take the handlers out again.
 */
#include "push/PushAnalyticsWrapper.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/system/SystemBridge.h"

using engine::Log;
using namespace engine::push;

engine::Ref<PushAnalyticsWrapper> PushAnalyticsWrapper::Instance;

void PushAnalyticsWrapper::awake() {
    if (Instance && Instance.get() != this) {
        gameObject().destroy();
        // Without this return the duplicate would take over Instance and register a second pair of
        // handlers.
        return;
    }
    // Claimed before the check starts, so a second wrapper that wakes while the check is still
    // running already finds it.
    Instance = this;
    gameObject().dontDestroyOnLoad();
    // The completion may run on the service's thread, and so may the setup.
    PushService::instance().checkDependencies([this](int status) {
        // Any other status ends the setup here, with no handlers, subscription or permission
        // request.
        if (status == 0)
            InitializePushMessaging();
        else
            Log::error("Could not resolve all push messaging dependencies: " + std::to_string(status));
    });
}

void PushAnalyticsWrapper::InitializePushMessaging() {
    PushService& service = PushService::instance();
    Log::info("Push messaging service started");
    // Both handlers are in place before registration is switched on, so a token that arrives right
    // away has a receiver. They capture this object, which is why their ids are kept for removal.
    tokenHandler_ =
        service.addTokenHandler([this](const std::string& s, const std::string& t) { OnTokenReceived(s, t); });
    messageHandler_ =
        service.addMessageHandler([this](const std::string& s, const Message& m) { OnMessageReceived(s, m); });
    service.setTokenRegistrationOnInitEnabled(true);

    std::shared_ptr<Task> subscription = service.subscribe(topic);
    // The captured shared pointer keeps the task alive until its outcome has been logged.
    PushService::continueOnMainThread(subscription, [this, subscription] {
        // The result is ignored, so the channel step follows a cancelled or failed subscription as
        // well.
        LogTaskCompletion(*subscription, "SubscribeAsync");
        CreateChannel("0", "VarnoxChannel", "This is the Varnox notifications channel", 0);
    });
    Log::info("Push messaging initialized");

    std::shared_ptr<Task> permission = service.requestPermission();
    PushService::continueOnMainThread(permission,
                                      [this, permission] { LogTaskCompletion(*permission, "RequestPermissionAsync"); });
}

bool PushAnalyticsWrapper::LogTaskCompletion(const Task& task, const std::string& operation) {
    // Cancelled and faulted are tested first, so "completed" is logged just for a task that is
    // neither. A task still running falls through to the final false without a log line.
    if (task.isCanceled()) {
        Log::info(operation + " canceled.");
        return false;
    }
    if (task.isFaulted()) {
        Log::info(operation + " encounted an error.");
        for (const std::exception_ptr& error : task.errors()) {
            std::string prefix, text;
            try {
                // Rethrowing is the way to reach the type behind an exception_ptr. The catch
                // clauses go from specific to general: a messaging error adds its code name as a
                // prefix, and something that is no std::exception still gets a line.
                std::rethrow_exception(error);
            } catch (const MessagingException& e) {
                prefix = "Error." + errorCodeName(e.code()) + ": ";
                text = e.what();
            } catch (const std::exception& e) {
                text = e.what();
            } catch (...) {
                text = "unknown error";
            }
            Log::info(prefix + text);
        }
        return false;
    }
    if (task.isCompleted()) {
        Log::info(operation + " completed");
        return true;
    }
    return false;
}

void PushAnalyticsWrapper::CreateChannel(const std::string& id, const std::string& name, const std::string& desc,
                                         int importance) {
    using namespace engine::bridge;
    int sdk = JavaClass("android.os.Build$VERSION").getStaticInt("SDK_INT");
    // Android has notification channels from API level 26 on; below that the NotificationChannel
    // class does not exist, so the step must end before it is named.
    if (sdk < 26) {
        Log::info("the sdk is under 26");
        return;
    }
    Log::info("the sdk is over 26");
    // The handles release their bridge objects when this step ends, also on a throw.
    JavaObject channel("android.app.NotificationChannel", {id, name, importance});
    // The notification manager is a system service, obtained through a context; the current
    // activity serves as one.
    JavaObject activity = JavaClass("com.unity3d.player.UnityPlayer").getStaticObject("currentActivity");
    JavaObject manager = activity.callObject("getSystemService", {std::string("notification")});
    // The constructor takes no description, so it is set before the channel is handed to the
    // manager.
    channel.call("setDescription", {desc});
    manager.call("createNotificationChannel", {&channel});
}

void PushAnalyticsWrapper::OnTokenReceived(const std::string&, const std::string&) {
    Log::info("Received a registration token");
}

void PushAnalyticsWrapper::OnMessageReceived(const std::string&, const Message& message) {
    // A message's texts come from outside: escaped, they cannot forge log lines.
    auto shown = [](const std::string& text) { return Log::escaped(text); };
    Log::info("Received a new message");
    // The notification, its android part and the link are optional, so each is tested before it is
    // read; a message may carry data alone.
    if (message.notification) {
        Log::info("title: " + shown(message.notification->title));
        Log::info("body: " + shown(message.notification->body));
        if (message.notification->android)
            Log::info("android channel_id: " + shown(message.notification->android->channelId));
    }
    if (!message.from.empty()) Log::info("from: " + shown(message.from));
    if (message.link) Log::info("link: " + shown(*message.link));
    if (!message.data.empty()) {
        Log::info("data:");
        for (auto& [k, v] : message.data) Log::info("  " + shown(k) + ": " + shown(v));
    }
}

void PushAnalyticsWrapper::onDisable() {
    PushService& service = PushService::instance();
    service.removeTokenHandler(tokenHandler_);
    service.removeMessageHandler(messageHandler_);
    // Zero is also the value before setup, so the ids no longer name handlers that are gone.
    tokenHandler_ = messageHandler_ = 0;
}

void PushAnalyticsWrapper::onDestroy() {
    // A duplicate destroyed in awake also ends up here and must leave the first wrapper's
    // reference alone.
    if (Instance.get() == this) Instance = nullptr;
}
