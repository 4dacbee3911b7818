// The page's side of the browser back end, run before the game's main():
// the data folder lives in IndexedDB, the language is the browser's, and the
// canvas is SDL's window. The page (index.html) may set Module.onNotice to
// show a line to the player and Module.setStatus for the loading bar.

// "?dev" in the address adds the developer console and its log lines (the browser test reads them).
Module['arguments'] = Module['arguments'] || ['--data-dir', '/kindred'];
if (/[?&]dev(=|&|$)/.test(location.search)) Module['arguments'].push('--dev');
Module['preRun'] = Module['preRun'] || [];

var kindredStorage = { ok: true, told: false, busy: false, again: false };

function kindredStorageLost(error) {
  kindredStorage.ok = false;
  if (kindredStorage.told) return;
  kindredStorage.told = true;
  console.warn('kindred: the browser keeps no storage for this page (' + error + '); progress lasts until it closes');
  if (Module['onNotice']) Module['onNotice']('storage');
}

// Writes the data folder to IndexedDB; a call during a write runs once more after it.
function kindredSaveStorage() {
  if (!kindredStorage.ok) return;
  if (kindredStorage.busy) { kindredStorage.again = true; return; }
  kindredStorage.busy = true;
  FS.syncfs(false, function (error) {
    kindredStorage.busy = false;
    if (error) kindredStorageLost(error);
    if (kindredStorage.again) { kindredStorage.again = false; kindredSaveStorage(); }
  });
}
Module['saveStorage'] = kindredSaveStorage;

Module['preRun'].push(function () {
  ENV['SDL_VIDEODRIVER'] = 'emscripten';
  // The game reads the device language from LANG, as on the desktop.
  ENV['LANG'] = String(navigator.language || 'en').replace('-', '_');
  FS.mkdir('/kindred');
  try {
    FS.mount(IDBFS, {}, '/kindred');
  } catch (error) {
    kindredStorageLost(error);
    return;
  }
  addRunDependency('kindred-storage');
  FS.syncfs(true, function (error) {
    if (error) kindredStorageLost(error);
    removeRunDependency('kindred-storage');
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') kindredSaveStorage();
  });
  window.addEventListener('pagehide', kindredSaveStorage);
  // SDL reports a cancelled touch as a lift: the touches a touchcancel took
  // away are noted here, before SDL's own listener on the canvas sees them,
  // and the game asks about each lift. A new touch may reuse an identifier.
  var cancelledTouches = new Set();
  Module['kindredCancelledTouches'] = cancelledTouches;
  var noteTouches = function (cancelled) {
    return function (event) {
      for (var i = 0; i < event.changedTouches.length; i++) {
        var id = event.changedTouches[i].identifier;
        if (cancelled) cancelledTouches.add(id); else cancelledTouches.delete(id);
      }
    };
  };
  window.addEventListener('touchcancel', noteTouches(true), true);
  window.addEventListener('touchstart', noteTouches(false), true);
  // Browsers let sound start only from the end of a tap or a key: the start
  // of a touch, which SDL's own wake-up listens to, does not count.
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function () {
      var audio = Module['SDL2'] && Module['SDL2'].audioContext;
      if (audio && audio.state === 'suspended') audio.resume().catch(function () {});
    }, true);
  });
});
