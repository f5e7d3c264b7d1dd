// What the bench puts into each page before its own scripts run: the first
// frame found by reading the canvas's pixels, and counts of the page's
// animation frames, of its draw calls, and of the display frames in which it
// drew. The pixels are read right after each task that drew, before the frame
// is presented (a canvas without preserveDrawingBuffer reads blank after), so
// the stamp is when the page had drawn its first frame. The probe's own frame
// loop runs only while the bench counts a spinning page, so a still page stays
// still.
export function installProbe(bare) {
  const schedule = window.requestAnimationFrame.bind(window);
  const probe = {
    firstFrame: null,
    pageFrames: 0,
    drawCalls: 0,
    ticks: 0,
    drawnTicks: 0,
    running: false,
  };
  window.__bench = probe;

  const pageSchedule = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    return pageSchedule.call(window, (time) => {
      ++probe.pageFrames;
      callback(time);
    });
  };
  let drawn = false;
  let checking = false;
  function afterDrawing() {
    drawn = true;
    if (probe.firstFrame !== null || checking) return;
    checking = true;
    queueMicrotask(() => {
      checking = false;
      if (probe.firstFrame === null && shown()) probe.firstFrame = performance.now();
    });
  }
  for (const type of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!type) continue;
    for (const name of ['clear', 'drawArrays', 'drawElements', 'drawArraysInstanced',
                        'drawElementsInstanced', 'drawRangeElements']) {
      const call = type.prototype[name];
      if (!call) continue;
      type.prototype[name] = function (...args) {
        ++probe.drawCalls;
        const result = call.apply(this, args);
        afterDrawing();
        return result;
      };
    }
  }

  // A quarter-size copy of the largest canvas is read; a bare page has shown
  // its frame when any pixel is no longer transparent, a viewer when one in a
  // hundred differs from the corner's colour (a uniform clear is not yet the
  // molecule).
  const sample = document.createElement('canvas');
  let reader = null;
  function shown() {
    let view = null;
    for (const c of document.querySelectorAll('canvas'))
      if (c.width * c.height > (view ? view.width * view.height : 0)) view = c;
    if (!view || !view.width || !view.height) return false;
    const w = Math.max(1, view.width >> 2), h = Math.max(1, view.height >> 2);
    if (sample.width !== w || sample.height !== h || !reader) {
      sample.width = w;
      sample.height = h;
      reader = sample.getContext('2d', { willReadFrequently: true });
      reader.imageSmoothingEnabled = false;
    }
    reader.clearRect(0, 0, w, h);
    reader.drawImage(view, 0, 0, w, h);
    const d = reader.getImageData(0, 0, w, h).data;
    if (bare) {
      for (let i = 3; i < d.length; i += 4) if (d[i] !== 0) return true;
      return false;
    }
    let differing = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (Math.abs(d[i] - d[0]) > 16 || Math.abs(d[i + 1] - d[1]) > 16 ||
          Math.abs(d[i + 2] - d[2]) > 16 || Math.abs(d[i + 3] - d[3]) > 16)
        ++differing;
    }
    return differing * 100 >= w * h;
  }

  function tick() {
    if (!probe.running) return;
    ++probe.ticks;
    if (drawn) ++probe.drawnTicks;
    drawn = false;
    schedule(tick);
  }
  probe.start = () => {
    if (probe.running) return;
    probe.running = true;
    drawn = false;
    schedule(tick);
  };
  probe.stop = () => {
    probe.running = false;
  };
}
