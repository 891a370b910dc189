// The page's side of the web face: what the viewer's machine calls on the page. `Module.page`
// is the page's record of the run (page.js); the canvas is drawn from the module's memory.
mergeInto(LibraryManager.library, {
  anivu_screen: function (width, height) {
    Module.page.screen(width, height);
  },
  anivu_frame_ready__deps: ['anivu_draw'],
  anivu_frame_ready: function () {
    var page = Module.page;
    page.frames++;
    if (page.drawPending) return;
    page.drawPending = true;
    requestAnimationFrame(function () {
      page.drawPending = false;
      if (!page.ended) page.paint(HEAPU8, _anivu_draw());
    });
  },
  anivu_frame_final__deps: ['anivu_draw'],
  anivu_frame_final: function () {
    Module.page.paint(HEAPU8, _anivu_draw());
  },
  anivu_write_line: function (text, length) {
    var s = '';
    for (var i = 0; i < length; i++) s += String.fromCharCode(HEAPU8[text + i]);
    Module.page.line(s);
  },
  anivu_next_key: function (name, capacity) {
    var key = Module.page.keys.shift();
    if (!key) return -1;
    var n = Math.min(key.key.length, capacity, 255);
    for (var i = 0; i < n; i++) HEAPU8[name + i] = key.key.charCodeAt(i) & 0xFF;
    return n | (key.ctrl ? 0x100 : 0) | (key.alt ? 0x200 : 0) | (key.shift ? 0x400 : 0);
  },
  anivu_local_ms: function () {
    var now = new Date();
    return now.getTime() - new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
  },
  anivu_file_size: function () {
    return Module.page.file.length;
  },
  anivu_file_read: function (destination, offset, count) {
    HEAPU8.set(Module.page.file.subarray(offset, offset + count), destination);
  },
  anivu_file_opened: function () {
    return Module.page.opened ? 1 : 0;
  },
  anivu_ended: function (exitCode) {
    Module.page.end(exitCode);
  }
});
