#include "devtools/Instantiate.h"

#include <chrono>

#include "platform/core/Log.h"

void Instantiate::update() {
    if (!go) return;
    go = false;
    instantiate(number);
}

void Instantiate::instantiate(int) {
    // This measures the developer's own machine, not engine time: it is a report, not game logic.
    auto begin = std::chrono::steady_clock::now();
    engine::GameObject& parent = gameObject();
    // Under the parent the template's local placement applies, not its world position.
    for (int i = 0; i < number && sourceTemplate; ++i) engine::GameObject::instantiate(*sourceTemplate, &parent);
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
    engine::Log::info("instantiated " + std::to_string(number) + " objects in: " + std::to_string(elapsed.count()) +
                      " milisecs");
}
