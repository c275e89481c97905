// Charts of a run with uPlot: read from its population data file at the end
// (N, the allele frequencies, the rates and means, one line per replicate),
// and live while it runs (N and one trait's allele frequency). Each chart can
// be downloaded as a PNG.
(function () {
  'use strict';

  const COLOURS = ['#1f77b4', '#d62728', '#2ca02c', '#9467bd', '#ff7f0e', '#8c564b', '#e377c2', '#17becf'];
  const RATE_COLUMNS = ['rR', 'dR', 'r', 'avFit', 'pMale', 'avSp', 'avSR', 'avSz'];

  // The population data file: two header lines of row numbers and times, then
  // one line per column and replicate, each cell followed by a tab. Returns
  // {times, columns: {label: [[per row] per replicate]}, order: [labels]}.
  function parsePopulationData(text) {
    const lines = text.split('\n').filter((l) => l.length > 0);
    const cells = (line) => line.replace(/\t$/, '').split('\t');
    const times = cells(lines[1]).slice(1).map(Number);
    const columns = {};
    const order = [];
    for (const line of lines.slice(2)) {
      const [label, ...values] = cells(line);
      if (!columns[label]) {
        columns[label] = [];
        order.push(label);
      }
      columns[label].push(values.map(Number));
    }
    return { times, columns, order };
  }

  function series(label, replicate, colour, width) {
    return { label: `${label} (rep ${replicate})`, stroke: colour, width };
  }

  // One chart: panel of the lines given as [{label, lines: [[...]]}].
  function lineChart(container, title, times, sets, options = {}) {
    const data = [times];
    const allSeries = [{}];
    sets.forEach((set, i) => {
      set.lines.forEach((line, r) => {
        data.push(line);
        allSeries.push(series(set.label, r + 1, COLOURS[i % COLOURS.length], set.lines.length > 1 ? 1 : 2));
      });
    });
    const box = document.createElement('figure');
    box.className = 'chartBox';
    container.append(box);
    const plot = new uPlot({
      title,
      width: options.width || 640,
      height: options.height || 300,
      scales: { x: { time: false }, y: options.unit ? { range: [0, 1] } : {} },
      axes: [{ label: 'time' }, {}],
      legend: { show: sets.length > 1 },
      series: allSeries,
    }, data, box);
    const save = document.createElement('button');
    save.type = 'button';
    save.textContent = 'Download PNG';
    save.className = 'png';
    save.addEventListener('click', () => downloadPng(plot, options.fileName || title + '.png'));
    box.append(save);
    return plot;
  }

  // The chart as a PNG with a white background (the canvas itself is clear).
  function pngOf(plot) {
    const source = plot.ctx.canvas;
    const canvas = document.createElement('canvas');
    canvas.width = source.width;
    canvas.height = source.height;
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.drawImage(source, 0, 0);
    return canvas.toDataURL('image/png');
  }

  function downloadPng(plot, name) {
    const a = document.createElement('a');
    a.href = pngOf(plot);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
  }

  // The charts of a finished run, as roduzuz-batch --plot draws them: N, the
  // allele frequencies (0 to 1) and the rates and means.
  function drawRunCharts(container, base, populationText, traitNames) {
    container.textContent = '';
    const data = parsePopulationData(populationText);
    const plots = [];
    plots.push(lineChart(container, `${base} N`, data.times, [{ label: 'N', lines: data.columns.N }],
      { fileName: `${base} Plot N.png` }));
    const traits = traitNames.filter((t) => data.columns[t]);
    plots.push(lineChart(container, `${base} allele frequencies`, data.times,
      traits.map((t) => ({ label: t, lines: data.columns[t] })),
      { unit: true, height: 420, fileName: `${base} Plot Alleles.png` }));
    plots.push(lineChart(container, `${base} rates and means`, data.times,
      RATE_COLUMNS.filter((c) => data.columns[c]).map((c) => ({ label: c, lines: data.columns[c] })),
      { height: 360, fileName: `${base} Plot Rates.png` }));
    return plots;
  }

  // The live chart: N and the chosen trait's allele frequency per whole time
  // unit of the current replicate.
  function liveChart(container) {
    container.textContent = '';
    const plot = new uPlot({
      title: 'population size N and allele frequency',
      width: 640,
      height: 260,
      scales: { x: { time: false }, f: { range: [0, 1] } },
      axes: [{ label: 'time' }, { label: 'N' }, { scale: 'f', side: 1, label: 'frequency', grid: { show: false } }],
      series: [{}, { label: 'N', stroke: COLOURS[0], width: 2 }, { label: 'frequency', stroke: COLOURS[1], width: 2, scale: 'f' }],
    }, [[], [], []], container);
    return plot;
  }

  globalThis.roduzuzCharts = { parsePopulationData, drawRunCharts, liveChart, pngOf };
})();
