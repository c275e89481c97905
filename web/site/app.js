// The page: the settings form, Run Simulation without graphics (progress, the
// live chart, Stop), the files of the run one by one and as a zip, its charts,
// Load and Save of settings files, and settings from the page's address.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const form = globalThis.roduzuzForm;
  let traitNames = [];
  let measureRows = [];
  let live = null;
  let liveSeries = roduzuzCharts.liveSeries();
  let lastFiles = null;
  let lastBase = 'Sim1';

  // A refused setting is shown as the settings window shows it; any other
  // failure as it is.
  function showError(message, refused = true) {
    $('error').textContent = message ? (refused ? 'Invalid Input: ' : '') + message : '';
    $('error').hidden = !message;
  }

  function seedValue() {
    const text = $('seed').value.trim();
    return text === '' ? undefined : text;
  }

  // ---- progress and the live chart ----

  function showProgress(p) {
    $('timeText').textContent = `Time ${Math.floor(p.time)} of ${p.stopTime}`;
    $('timeBar').value = p.stopTime > 0 ? p.time / p.stopTime : 0;
    $('replicateText').textContent = `Replicate ${p.replicate} of ${p.replicates}`;
    $('replicateBar').value = p.replicates > 0 ? (p.replicate - 1) / p.replicates : 0;
  }

  function drawLive() {
    liveSeries.draw(live, Number($('liveTrait').value) || 0);
  }

  // ---- the files and charts of a finished run ----

  function showFiles(files) {
    lastFiles = files;
    const list = $('files');
    list.textContent = '';
    for (const name of Object.keys(files).sort()) {
      const li = document.createElement('li');
      const a = document.createElement('a');
      a.textContent = name;
      a.href = '#';
      a.dataset.file = name;
      a.addEventListener('click', (e) => {
        e.preventDefault();
        roduzuzFiles.download(name, new Blob([files[name]], { type: 'text/plain' }));
      });
      li.append(a, ` (${files[name].length} bytes)`);
      list.append(li);
    }
    const population = Object.keys(files).find((n) => n.endsWith(' Population Data.txt'));
    $('charts').textContent = '';
    if (population) {
      const base = population.slice(0, -' Population Data.txt'.length);
      roduzuzCharts.drawRunCharts($('charts'), base, files[population], traitNames, measureRows);
    }
    $('results').hidden = false;
  }

  function graphicsOn() {
    return document.getElementById('f-bGraphics').checked;
  }

  // Run Simulation: in the 3-D view with "Graphics Enabled", else with the
  // progress and the live chart.
  async function runSimulation() {
    if (graphicsOn()) await runInView();
    else await runWithoutGraphics();
  }

  async function runInView() {
    showError('');
    $('results').hidden = true;
    $('progress').hidden = true;
    $('run').disabled = true;
    lastBase = baseName();
    try {
      const files = await roduzuz.run(form.settingsText(), seedValue(), {
        onStart: (s) => { $('status').textContent = `Running in the 3-D view, seed ${s.seed}`; },
        drive: (m, stopRequested) => roduzuzView.drive(m, stopRequested, traitNames, Number($('liveTrait').value) || 0),
      });
      $('status').textContent = 'Run complete';
      showFiles(files);
    } catch (e) {
      $('status').textContent = 'Ready';
      showError(e.message, Boolean(e.refused));
    } finally {
      $('run').disabled = false;
    }
  }

  async function runWithoutGraphics() {
    showError('');
    $('results').hidden = true;
    $('run').disabled = true;
    $('stop').disabled = false;
    $('progress').hidden = false;
    liveSeries = roduzuzCharts.liveSeries();
    lastBase = baseName();
    live = live || roduzuzCharts.liveChart($('liveChart'));
    try {
      const files = await roduzuz.run(form.settingsText(), seedValue(), {
        onStart: (s) => { $('status').textContent = `Running, seed ${s.seed}`; },
        onSlice: (m) => { showProgress(m.progress()); liveSeries.take(m); drawLive(); },
      });
      $('status').textContent = 'Run complete';
      showFiles(files);
    } catch (e) {
      $('status').textContent = 'Ready';
      $('progress').hidden = true;
      showError(e.message, Boolean(e.refused));
    } finally {
      $('run').disabled = false;
      $('stop').disabled = true;
    }
  }

  // ---- Load and Save ----

  // The file-name base the form shows.
  function baseName() {
    return form.values()[form.rows().findIndex((r) => r.key === 'sFilename')] || 'Sim1';
  }

  // Save checks the fields as Run does: a value out of range is named and
  // nothing is written.
  function save() {
    const failure = form.check();
    showError(failure);
    if (failure) return;
    roduzuzFiles.download(`${baseName()} Settings.txt`, new Blob([form.settingsText(seedValue())], { type: 'text/plain' }));
  }

  async function load(file) {
    const text = await file.text();
    const m = await roduzuz.core();
    const read = m.readSettings(text, file.name);
    if (!read.ok) {
      $('error').textContent = read.message;
      $('error').hidden = false;
      return;
    }
    showError('');
    form.setValues(read.values);
    $('seed').value = read.seed === null ? '' : String(read.seed);
  }

  async function start() {
    const m = await roduzuz.core();
    traitNames = m.traitNames();
    measureRows = m.measureRows();
    form.build($('settings'), m);
    traitNames.forEach((t, i) => $('liveTrait').append(new Option(t, String(i))));
    const given = form.fromAddress(location.search);
    if (given.seed !== null) $('seed').value = given.seed;
    if (given.unknown.length) {
      $('error').textContent = 'Unknown key in the address: ' + given.unknown.join(', ');
      $('error').hidden = false;
    }
    $('liveTrait').addEventListener('change', () => live && drawLive());
    $('run').addEventListener('click', runSimulation);
    $('settings').addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && e.target.type === 'text') runSimulation();
    });
    $('stop').addEventListener('click', () => roduzuz.stop());
    $('save').addEventListener('click', save);
    $('reset').addEventListener('click', () => {
      form.reset();
      $('seed').value = '';
      showError('');
    });
    $('load').addEventListener('click', () => $('loadFile').click());
    $('loadFile').addEventListener('change', (e) => {
      if (e.target.files.length) load(e.target.files[0]);
      e.target.value = '';
    });
    $('zip').addEventListener('click', () => {
      if (!lastFiles) return;
      roduzuzFiles.download(`${lastBase} files.zip`, roduzuzFiles.makeZip(lastFiles));
    });
    $('run').disabled = false;
    $('status').textContent = 'Ready';
    document.body.dataset.ready = 'yes';
  }

  // For the tests: what the live chart shows.
  globalThis.roduzuzApp = { livePoints: () => liveSeries.points(), lastFiles: () => lastFiles };

  start();
})();
