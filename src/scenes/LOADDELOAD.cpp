/*
 * Start launches a coroutine that sleeps, requests the scene, then checks once per frame until it
 * is loaded.
 */
#include "scenes/LOADDELOAD.h"

void LOADDELOAD::start() { startRoutine(Load()); }

engine::Routine LOADDELOAD::Load() {
    co_await engine::WaitSeconds{x};
    op = engine::Engine::current().loadSceneAsync("FullGameStd");
    while (!op->isDone()) co_await engine::NextFrame{};
}
