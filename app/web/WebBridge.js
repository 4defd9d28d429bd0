// What the browser build's C++ asks of the page (app/web/WebBridge.h): Web Audio, fullscreen,
// links, the safe area and the persistent storage. The page's own start-up is page/boot.js.

var WebBridgeLibrary = {
  $DH_WEB: {
    audio: null,
    next: 0,
    flushing: false,
    again: false,
  },

  dh_audio_open__deps: ['$DH_WEB'],
  dh_audio_open: function () {
    var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    try {
      DH_WEB.audio = new Context({ latencyHint: 'interactive' });
    } catch (e) {
      return 0;
    }
    // Browsers keep sound off until the player touches the page; boot.js resumes it on the first tap.
    globalThis['DarkhouseAudio'] = DH_WEB.audio;
    return DH_WEB.audio.sampleRate;
  },

  dh_audio_queued_seconds__deps: ['$DH_WEB'],
  dh_audio_queued_seconds: function () {
    var ctx = DH_WEB.audio;
    if (!ctx) return 0;
    return Math.max(0, DH_WEB.next - ctx.currentTime);
  },

  dh_audio_queue__deps: ['$DH_WEB'],
  dh_audio_queue: function (samples, frames) {
    var ctx = DH_WEB.audio;
    if (!ctx || frames <= 0) return;
    // While the context is suspended (before the first tap, in the background) nothing plays and
    // nothing piles up.
    if (ctx.state !== 'running') return;
    var buffer = ctx.createBuffer(2, frames, ctx.sampleRate);
    var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    var base = samples >> 2;
    for (var i = 0; i < frames; ++i) {
      left[i] = HEAPF32[base + i * 2];
      right[i] = HEAPF32[base + i * 2 + 1];
    }
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    // After a gap (a slow frame, the page in the background) the schedule starts again just ahead.
    if (DH_WEB.next < ctx.currentTime + 0.005) DH_WEB.next = ctx.currentTime + 0.02;
    source.start(DH_WEB.next);
    DH_WEB.next += frames / ctx.sampleRate;
  },

  dh_page_fullscreen: function (on) {
    var page = globalThis['DarkhousePage'];
    if (page) page.fullscreen(!!on);
  },

  dh_page_is_fullscreen: function () {
    return document.fullscreenElement ? 1 : 0;
  },

  dh_page_open_url: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  dh_page_fatal: function (message) {
    var page = globalThis['DarkhousePage'];
    if (page) page.fatal(UTF8ToString(message));
  },

  dh_page_query: function (name, out, size) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return -1;
    stringToUTF8(value, out, size);
    return lengthBytesUTF8(value);
  },

  dh_page_safe_insets: function (out) {
    var page = globalThis['DarkhousePage'];
    var insets = page ? page.safeInsets() : [0, 0, 0, 0];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = insets[i];
  },

  dh_storage_flush__deps: ['$DH_WEB'],
  dh_storage_flush: function () {
    var page = globalThis['DarkhousePage'];
    if (!page || !page.storageWorks()) return;
    // One copy at a time: IDBFS copies the whole changed set in one transaction, so a file is in
    // the browser's storage either as it was or as it is now, never half-written.
    if (DH_WEB.flushing) {
      DH_WEB.again = true;
      return;
    }
    DH_WEB.flushing = true;
    FS.syncfs(false, function (error) {
      DH_WEB.flushing = false;
      if (error) page.storageFailed(error);
      if (DH_WEB.again) {
        DH_WEB.again = false;
        _dh_storage_flush();
      }
      page.flushed();
    });
  },
};

mergeInto(LibraryManager.library, WebBridgeLibrary);
