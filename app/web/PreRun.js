// Runs inside the game module before main: the save directory is the browser's storage (IndexedDB
// through emscripten's IDBFS), read in before the game starts. A browser that refuses storage
// (some private modes) still plays, in memory; the page says once that progress will not be kept.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var page = globalThis['DarkhousePage'];
  FS.mkdir('/save');
  try {
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    if (page) page.storageFailed(e);
    return;
  }
  addRunDependency('darkhouse-save');
  var done = false;
  function finish(error) {
    if (done) return;
    done = true;
    if (error && page) page.storageFailed(error);
    removeRunDependency('darkhouse-save');
  }
  // A storage that never answers counts as refused rather than holding the game back.
  setTimeout(function () { finish(new Error('the storage did not answer')); }, 4000);
  try {
    FS.syncfs(true, finish);
  } catch (e) {
    finish(e);
  }
});
