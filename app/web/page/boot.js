// The page's start-up: the navigation library, then the game module; the phone's extras on the
// first tap (sound, fullscreen in landscape, the screen kept awake); the offline cache.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var toast = document.getElementById('toast');
  var safe = document.getElementById('safe');
  var storageOk = true;
  var warned = false;
  var wakeLock = null;

  function showToast(text, seconds) {
    toast.textContent = text;
    toast.style.display = 'block';
    setTimeout(function () { toast.style.display = 'none'; }, seconds * 1000);
  }

  var page = {
    flushes: 0,
    fullscreen: function (on) {
      if (on && !document.fullscreenElement && document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
        }).catch(function () {});
      } else if (!on && document.fullscreenElement) {
        document.exitFullscreen().catch(function () {});
      }
    },
    fatal: function (message) {
      status.textContent = 'The game cannot start here: ' + message;
      status.style.display = 'flex';
    },
    safeInsets: function () {
      var s = getComputedStyle(safe);
      return [parseFloat(s.paddingLeft) || 0, parseFloat(s.paddingRight) || 0,
              parseFloat(s.paddingBottom) || 0, parseFloat(s.paddingTop) || 0];
    },
    storageWorks: function () { return storageOk; },
    storageFailed: function (error) {
      storageOk = false;
      console.warn('storage refused: ' + error);
      if (warned) return;
      warned = true;
      showToast('This browser does not let the game store data: progress will not be kept.', 8);
    },
    flushed: function () { page.flushes++; },
  };
  globalThis.DarkhousePage = page;

  function keepAwake() {
    if (!navigator.wakeLock || wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      lock.addEventListener('release', function () { wakeLock = null; });
    }).catch(function () {});
  }

  // Browsers let a page play sound, go fullscreen and lock the orientation only from a tap.
  var tapped = false;
  function onTap() {
    if (globalThis.DarkhouseAudio && globalThis.DarkhouseAudio.state !== 'running')
      globalThis.DarkhouseAudio.resume().catch(function () {});
    keepAwake();
    if (tapped) return;
    tapped = true;
    page.fullscreen(true);
  }
  document.addEventListener('touchend', onTap, true);
  document.addEventListener('click', onTap, true);
  document.addEventListener('keydown', onTap, true);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') keepAwake();
  });
  // No page gestures: pinch zoom, double-tap zoom, the context menu.
  ['gesturestart', 'dblclick', 'contextmenu'].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  if ('serviceWorker' in navigator && window.isSecureContext && !params.has('nosw'))
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('offline cache: ' + e); });

  var started = performance.now();
  import('./recast/recast-navigation.wasm.js').then(function (m) {
    return m.default();
  }).then(function (recast) {
    globalThis.DarkhouseRecast = recast;
    globalThis.Module = {
      canvas: canvas,
      print: function (t) { console.log(t); },
      printErr: function (t) { console.warn(t); },
      onRuntimeInitialized: function () {
        status.style.display = 'none';
        page.startedMs = performance.now() - started;
        if (params.has('test')) {
          // The browser test's window into the game: console commands in, their output out.
          globalThis.darkhouse = {
            console: function (line) { return Module.ccall('dh_console', 'string', ['string'], [line]); },
          };
        }
      },
    };
    var script = document.createElement('script');
    script.src = 'darkhouse.js';
    script.onerror = function () { page.fatal('darkhouse.js did not load'); };
    document.body.appendChild(script);
  }).catch(function (e) {
    page.fatal('the navigation library did not load (' + e + ')');
  });
})();
