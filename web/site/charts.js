// Charts of a run with uPlot: read from its population data file at the end
// (N, the allele frequencies, the rates and means, one line per replicate),
// and live while it runs (N and one trait's allele frequency). Each chart can
// be downloaded as a PNG.
(function () {
  'use strict';

  const COLOURS = ['#1f77b4', '#d62728', '#2ca02c', '#9467bd', '#ff7f0e', '#8c564b', '#e377c2', '#17becf'];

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

  // The mean of the replicates' lines, point by point.
  function meanOf(lines) {
    return lines[0].map((_, i) => lines.reduce((sum, l) => sum + l[i], 0) / lines.length);
  }

  // One panel: each replicate a thin line and, with two or more, their mean a
  // thick one. unit: the axis from 0 to 1.
  function panel(container, title, times, lines, options = {}) {
    const data = [times, ...lines];
    const series = [{}, ...lines.map((_, r) => ({
      label: `replicate ${r + 1}`, stroke: lines.length > 1 ? '#8fb3d9' : COLOURS[0], width: lines.length > 1 ? 1 : 2,
    }))];
    if (lines.length > 1) {
      data.push(meanOf(lines));
      series.push({ label: 'mean', stroke: COLOURS[0], width: 2.5 });
    }
    const box = document.createElement('div');
    box.className = 'panel';
    container.append(box);
    return new uPlot({
      title,
      width: options.width || 300,
      height: options.height || 200,
      scales: {
        x: { time: false },
        y: options.unit ? { range: [0, 1] }
          : options.fromZero ? { range: (u, min, max) => [Math.min(0, min), max > 0 ? max * 1.05 : 1] } : {},
      },
      axes: [{}, { size: 45 }],
      legend: { show: false },
      cursor: { show: false },
      series,
    }, data, box);
  }

  // A page of panels under a title, with a button that downloads the page as
  // one PNG.
  function chartPage(container, title, fileName, panels) {
    const figure = document.createElement('figure');
    figure.className = 'chartBox';
    const caption = document.createElement('figcaption');
    caption.textContent = title;
    const grid = document.createElement('div');
    grid.className = 'panels';
    figure.append(caption, grid);
    container.append(figure);
    const plots = panels.map((p) => panel(grid, p.title, p.times, p.lines, p.options));
    const save = document.createElement('button');
    save.type = 'button';
    save.textContent = 'Download PNG';
    save.className = 'png';
    save.dataset.file = fileName;
    save.addEventListener('click', () => roduzuzFiles.download(fileName, pngOf(title, plots)));
    figure.append(save);
    return plots;
  }

  // A page as a PNG: the title above the panels' canvases in their columns,
  // on white (the canvases themselves are clear).
  function pngOf(title, plots, columns = 3) {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(...plots.map((p) => p.ctx.canvas.width));
    const h = Math.max(...plots.map((p) => p.ctx.canvas.height));
    const titleHeight = Math.round(28 * ratio), panelTitle = Math.round(20 * ratio);
    const cols = Math.min(columns, plots.length);
    const canvas = document.createElement('canvas');
    canvas.width = cols * w;
    canvas.height = titleHeight + Math.ceil(plots.length / cols) * (h + panelTitle);
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = '#000';
    ctx.textAlign = 'center';
    ctx.font = `bold ${Math.round(16 * ratio)}px sans-serif`;
    ctx.fillText(title, canvas.width / 2, titleHeight * 0.7);
    ctx.font = `${Math.round(12 * ratio)}px sans-serif`;
    plots.forEach((p, i) => {
      const x = (i % cols) * w, y = titleHeight + Math.floor(i / cols) * (h + panelTitle);
      ctx.fillText(p.root.querySelector('.u-title').textContent, x + w / 2, y + panelTitle * 0.75);
      ctx.drawImage(p.ctx.canvas, x, y + panelTitle);
    });
    return canvas.toDataURL('image/png');
  }

  // The charts of a finished run, the pages of roduzuz-batch --plot: N, the
  // allele frequencies (a panel per trait, 0 to 1), the rates and means. The
  // measures' pages, places and axis titles come from the core's table of
  // population measures.
  function drawRunCharts(container, base, populationText, traitNames, measureRows) {
    container.textContent = '';
    const data = parsePopulationData(populationText);
    const onPage = (chart, options) => measureRows
      .filter((m) => m.chart === chart && data.columns[m.label])
      .sort((a, b) => a.chartPlace - b.chartPlace)
      .map((m) => ({ title: m.axisTitle, times: data.times, lines: data.columns[m.label],
        options: { ...options, fromZero: m.fromZero } }));
    const traits = traitNames.filter((t) => data.columns[t])
      .map((t) => ({ title: t, times: data.times, lines: data.columns[t], options: { unit: true, height: 160 } }));
    return [
      chartPage(container, `${base}: population size`, `${base} Plot N.png`,
        onPage('population', { width: 620, height: 300 })),
      chartPage(container, `${base}: allele frequencies`, `${base} Plot Alleles.png`, traits),
      chartPage(container, `${base}: rates and means`, `${base} Plot Rates.png`, onPage('rates', {})),
    ];
  }

  // The live chart: N and the chosen trait's allele frequency per whole time
  // unit of the current replicate.
  function liveChart(container, width = 640, height = 260) {
    container.textContent = '';
    const plot = new uPlot({
      title: 'population size N and allele frequency',
      width,
      height,
      scales: { x: { time: false }, f: { range: [0, 1] } },
      axes: [{ label: 'time' }, { label: 'N' }, { scale: 'f', side: 1, label: 'frequency', grid: { show: false } }],
      series: [{}, { label: 'N', stroke: COLOURS[0], width: 2 }, { label: 'frequency', stroke: COLOURS[1], width: 2, scale: 'f' }],
    }, [[], [], []], container);
    return plot;
  }

  // The points of a live chart: the core's samples (one per whole time unit)
  // of the current replicate, drawn into a live chart for one trait.
  function liveSeries() {
    let points = { replicate: 0, time: [], n: [], frequency: [] };
    return {
      take(m) {
        for (const s of m.takeSamples()) {
          if (s.replicate !== points.replicate) points = { replicate: s.replicate, time: [], n: [], frequency: [] };
          points.time.push(s.time);
          points.n.push(s.n);
          points.frequency.push(s.frequency);
        }
      },
      draw(plot, trait) {
        plot.setData([points.time, points.n, points.frequency.map((f) => f[trait])]);
      },
      points: () => points,
    };
  }

  globalThis.roduzuzCharts = { liveSeries, parsePopulationData, drawRunCharts, liveChart, pngOf };
})();
