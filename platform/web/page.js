// The page around the viewer: the canvas, the console lines, the keys, full screen, the end of a
// run and playing again, and on the viewer page the file picker and drag and drop. Every file
// is read here, on this computer; the page makes no request.
(function () {
  'use strict';
  var byId = function (id) { return document.getElementById(id); };
  var stage = byId('stage'), canvas = byId('screen'), output = byId('console');
  var ending = byId('ending'), picker = byId('picker');
  var context = canvas.getContext('2d');
  var run = null;
  var opened = null;  // {name, bytes, picked} of the animation playing
  var pickerTimer = 0;
  var hasPicker = false;  // the viewer page, which opens files

  // While an animation plays the file-picker bar leaves the picture alone; it comes back at the
  // end, on Esc and when the pointer moves (for a few seconds).
  function showPicker(show) {
    if (!hasPicker) return;
    clearTimeout(pickerTimer);
    picker.hidden = !show;
    if (show && run && !run.ended) pickerTimer = setTimeout(function () { showPicker(false); }, 3000);
  }

  function fromBase64(text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The viewer's options, from the address's fragment: NAME.HTML#/L1 /S0 /T
  function options() {
    var text = location.hash.slice(1);
    try { text = decodeURIComponent(text); } catch (e) { /* taken as it is */ }
    return text.split(/\s+/).filter(Boolean);
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
  }

  // A run replaced by another (a new file opened on the viewer page) is told to stop: it gets
  // a Ctrl-Break at its next key test and draws and writes nothing more.
  // `picked`: a file opened on the viewer page, which the viewer tests for a FLIC.
  function start(name, bytes, title, picked) {
    if (run && !run.ended) run.keys = [{key: 'Pause', ctrl: true}];
    opened = {name: name, bytes: bytes, picked: picked};
    output.textContent = '';
    ending.hidden = true;
    document.title = title;
    var page = run = {
      file: bytes, opened: picked, keys: [], frames: 0, drawPending: false, ended: false, exitCode: null,
      screen: function (width, height) {
        if (page !== run) return;
        canvas.width = width;
        canvas.height = height;
        canvas.hidden = false;
      },
      paint: function (heap, at) {
        if (!at || page !== run) return;
        var size = canvas.width * canvas.height * 4;
        context.putImageData(new ImageData(new Uint8ClampedArray(heap.buffer, at, size), canvas.width, canvas.height), 0, 0);
      },
      line: function (text) {
        if (page === run) output.textContent += text + '\n';
      },
      end: function (exitCode) {
        page.ended = true;
        page.exitCode = exitCode;
        if (page !== run) return;
        byId('exit').textContent = exitCode === null ? 'Stopped.' : 'Ended with exit code ' + exitCode + '.';
        ending.hidden = false;
        showPicker(true);
      }
    };
    window.anivuRun = page;
    showPicker(false);
    createAnivu({page: page, arguments: options(), thisProgram: name, onAbort: function (what) {
      page.line('The viewer stopped: ' + what);
      page.end(null);
    }});
  }

  var kept = {Escape: 1, Enter: 1, Tab: 1, Backspace: 1, ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1,
              Home: 1, End: 1, PageUp: 1, PageDown: 1, Insert: 1, Delete: 1};
  addEventListener('keydown', function (e) {
    if (!run || run.ended || e.metaKey || e.target.tagName === 'INPUT') return;
    if (e.key === 'Escape') showPicker(true);
    if ((e.key === 'f' || e.key === 'F') && !e.ctrlKey && !e.altKey) {
      toggleFullScreen();
    } else if (run.keys.length < 1024) {
      run.keys.push({key: e.key, ctrl: e.ctrlKey, alt: e.altKey, shift: e.shiftKey});
    }
    if (e.key.length === 1 || kept[e.key]) e.preventDefault();
  });
  stage.addEventListener('dblclick', toggleFullScreen);
  byId('again').addEventListener('click', function () {
    start(opened.name, opened.bytes, document.title, opened.picked);
  });

  function openFile(file) {
    if (!file) return;
    file.arrayBuffer().then(function (buffer) { start(file.name, new Uint8Array(buffer), file.name, true); });
  }

  var embedded = byId('flic').textContent.replace(/\s+/g, '');
  if (embedded) {
    var pageName = decodeURIComponent(location.pathname.split('/').pop()) || document.title;
    start(pageName, fromBase64(embedded), document.title, false);
  } else {
    hasPicker = true;
    picker.hidden = false;
    addEventListener('mousemove', function () { if (run) showPicker(true); });
    byId('file').addEventListener('change', function (e) { openFile(e.target.files[0]); });
    addEventListener('dragover', function (e) { e.preventDefault(); document.body.className = 'dragging'; });
    addEventListener('dragleave', function () { document.body.className = ''; });
    addEventListener('drop', function (e) {
      e.preventDefault();
      document.body.className = '';
      openFile(e.dataTransfer.files[0]);
    });
  }
})();
