// globalThis.roduzuz: the browser edition's programming interface, used by
// the page itself and by the tests. One model lives in the page, so runs are
// queued: a call made while another runs waits its turn. A run is taken
// forward in slices of a few milliseconds, with the page answering between
// them.
(function () {
  'use strict';

  const SLICE_MS = 25;
  let corePromise = null;
  let queue = Promise.resolve();
  let stopRequested = false;

  // The core module (roduzuz-core.js, loaded before this file).
  function core() {
    if (!corePromise) corePromise = createRoduzuzCore();
    return corePromise;
  }

  // Gives the page a turn: a message to ourselves is not held back like a
  // timer in a background tab.
  function yieldToPage() {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(0);
    });
  }

  function enqueue(job) {
    const done = queue.then(job);
    queue = done.catch(() => {});
    return done;
  }

  function seedText(seed) {
    if (seed === undefined || seed === null || seed === '') return '';
    return String(seed);
  }

  // A whole run. hooks.onSlice(core) is called after every slice (progress,
  // live chart); hooks.onStart({seed}) once the settings passed. Resolves to
  // {file name: contents}; refused settings reject with their message.
  // hooks.drive(core), when given, takes the run forward in place of the
  // slices (the 3-D view's frames) and resolves when it is over.
  async function run(settingsText, seed, hooks) {
    const m = await core();
    const inView = Boolean(hooks && hooks.drive);
    const started = m.startRun(String(settingsText ?? ''), seedText(seed), inView);
    if (!started.ok) {
      const refused = new Error(started.message);
      refused.refused = true;
      throw refused;
    }
    stopRequested = false;
    if (hooks && hooks.onStart) hooks.onStart(started);
    if (inView) {
      try {
        await hooks.drive(m, () => stopRequested);
      } catch (error) {
        // The view failed: the run ends there, its files are completed and
        // dropped, and the core is free for the next run.
        m.stopRun();
        m.finishRun();
        throw error;
      }
      return m.finishRun();
    }
    for (;;) {
      if (stopRequested) m.stopRun();
      const over = m.stepFor(SLICE_MS);
      if (hooks && hooks.onSlice) hooks.onSlice(m);
      if (over) break;
      await yieldToPage();
    }
    return m.finishRun();
  }

  globalThis.roduzuz = {
    // Settings text as in a settings file ("key = value" lines, an optional
    // "seed = N"); seed, when given, wins over the text's.
    batch(settingsText, seed) {
      return enqueue(() => run(settingsText, seed));
    },
    run(settingsText, seed, hooks) {
      return enqueue(() => run(settingsText, seed, hooks));
    },
    // Ends the run in progress after its current step; its files are
    // completed with what was reached.
    stop() {
      stopRequested = true;
    },
    core,
  };
})();
