// The settings form, built from the core's settings table: its sections,
// cells, labels, tooltips and start values, the numeric filters, the fields
// greyed while their switch is off, and the settings text the form stands for.
(function () {
  'use strict';

  let rows = [];
  let core = null;
  const fields = {};  // key -> input element

  function isNumeric(row) {
    return row.kind === 'whole' || row.kind === 'real';
  }

  // The whole text reads as a number (or is empty), as the settings readers
  // read it.
  function readsAsNumber(text, real) {
    return text === '' || core.numberLength(text, real) === text.length;
  }

  // A typed or pasted text goes in only as far as the field still reads as a
  // number as a whole, so a stray character is refused where it is typed.
  function filterInsertion(event) {
    const input = event.target;
    const real = input.dataset.kind === 'real';
    const inserted = event.data ?? (event.dataTransfer ? event.dataTransfer.getData('text/plain') : null);
    if (inserted === null || inserted === undefined) return;
    const before = input.value;
    const start = input.selectionStart, end = input.selectionEnd;
    const head = before.slice(0, start), tail = before.slice(end);
    let keep = inserted.length;
    while (keep > 0 && !readsAsNumber(head + inserted.slice(0, keep) + tail, real)) keep--;
    if (keep === inserted.length) return;
    event.preventDefault();
    if (keep > 0) input.setRangeText(inserted.slice(0, keep), start, end, 'end');
  }

  // After a deletion the field keeps the longest beginning of its text that
  // reads as a number.
  function cutToNumber(event) {
    if (!event.inputType || !event.inputType.startsWith('delete')) return;
    const input = event.target;
    const real = input.dataset.kind === 'real';
    if (readsAsNumber(input.value, real)) return;
    input.value = input.value.slice(0, core.numberLength(input.value, real));
  }

  function place(element, column, row) {
    element.style.gridColumn = String(column + 1);
    element.style.gridRow = String(row + 1);
  }

  function label(text, row, forId, className) {
    const l = document.createElement('label');
    l.textContent = text;
    l.className = className;
    l.htmlFor = forId;
    l.dataset.labelOf = row.key;
    return l;
  }

  function textInput(row) {
    const input = document.createElement('input');
    input.type = 'text';
    input.id = 'f-' + row.key;
    input.name = row.key;
    input.title = row.tooltip || '';
    input.dataset.kind = row.kind;
    input.dataset.input = row.input;
    if (isNumeric(row)) {
      input.inputMode = row.kind === 'whole' ? 'numeric' : 'decimal';
      input.addEventListener('beforeinput', filterInsertion);
      input.addEventListener('input', cutToNumber);
    }
    return input;
  }

  function checkInput(row, text) {
    const box = document.createElement('label');
    box.className = 'check';
    box.title = row.tooltip || '';
    const input = document.createElement('input');
    input.type = 'checkbox';
    input.id = 'f-' + row.key;
    input.name = row.key;
    box.append(input, ' ' + text);
    return [box, input];
  }

  function radioPair(row) {
    const box = document.createElement('span');
    box.className = 'radios';
    const make = (key, text, tip) => {
      const l = document.createElement('label');
      l.title = tip || '';
      const r = document.createElement('input');
      r.type = 'radio';
      r.name = row.key;
      r.id = 'f-' + key;
      l.append(r, ' ' + text);
      box.append(l);
      return r;
    };
    const on = make(row.key, row.onLabel, row.tooltip);
    make(row.offKey, row.offLabel, row.offTooltip);
    return [box, on];
  }

  // One row's label and input in their cells, in the order of the sections
  // and their rows, so that Tab goes down each section, then to the next.
  function addRow(form, row) {
    let input;
    if (row.input === 'check') {
      const [box, check] = checkInput(row, row.label);
      place(box, row.column, row.row);
      form.append(box);
      input = check;
    } else if (row.input === 'radio') {
      const [box, on] = radioPair(row);
      const l = label(row.label, row, on.id, 'field');
      place(l, row.column - 1, row.row);
      form.append(l);
      place(box, row.column, row.row);
      form.append(box);
      input = on;
    } else {
      input = textInput(row);
      const above = row.input === 'labelAbove';
      const l = label(row.label, row, input.id, above ? 'above' : 'field');
      if (above) place(l, row.column, row.row - 1);
      else place(l, row.column - 1, row.row);
      place(input, row.column, row.row);
      form.append(l, input);
    }
    fields[row.key] = input;
  }

  function build(form, m) {
    core = m;
    rows = m.settingRows();
    const sections = m.settingsSections();
    sections.forEach((s, index) => {
      const frame = document.createElement('fieldset');
      frame.className = 'frame';
      frame.style.gridColumn = `${s.column + 1} / ${s.columnEnd + 1}`;
      frame.style.gridRow = `${s.row + 1} / ${s.rowEnd + 1}`;
      form.append(frame);
      const heading = document.createElement('div');
      heading.className = 'heading';
      heading.textContent = s.heading;
      place(heading, s.column, s.row);
      form.append(heading);
      const inSection = rows.filter((r) => r.section === index);
      inSection.sort((a, b) => a.row - b.row || a.column - b.column);
      inSection.forEach((r) => addRow(form, r));
    });
    for (const r of rows) {
      if (r.kind === 'toggle') fields[r.key].addEventListener('change', followSwitches);
    }
    setValues(rows.map((r) => r.defaultText));
  }

  // The fields that are not checked while their switch is off are greyed out
  // meanwhile, label and input.
  function followSwitches() {
    for (const r of rows) {
      if (!r.switchKey) continue;
      const on = fields[r.switchKey].checked;
      fields[r.key].disabled = !on;
      const l = document.querySelector(`[data-label-of="${r.key}"]`);
      if (l) l.classList.toggle('greyed', !on);
    }
  }

  // Fills the fields from texts, one per row, as a settings file holds them.
  function setValues(values) {
    rows.forEach((r, i) => setValue(r, values[i]));
    followSwitches();
  }

  const TRUE_WORDS = ['1', 'true', 'on', 'yes'];
  function setValue(row, text) {
    const input = fields[row.key];
    if (row.kind === 'toggle') {
      input.checked = TRUE_WORDS.includes(String(text).toLowerCase());
      if (row.input === 'radio') document.getElementById('f-' + row.offKey).checked = !input.checked;
    } else {
      input.value = core.entryText(row.input, String(text));
    }
  }

  // The fields' texts, one per row: "on"/"off" for a switch.
  function values() {
    return rows.map((r) => {
      const input = fields[r.key];
      if (r.kind === 'toggle') return input.checked ? 'on' : 'off';
      return input.value;
    });
  }

  // The settings text of the form, with the seed when one is given.
  function settingsText(seed) {
    return core.settingsText(values(), seed === undefined || seed === null ? '' : String(seed));
  }

  // The first value that fails its check, as Run would name it ("" when
  // every value passes).
  function check() {
    return core.checkSettings(values());
  }

  // Every field back to its default.
  function reset() {
    setValues(rows.map((r) => r.defaultText));
  }

  // Settings given in the page's address (?seed=7&nRoduzuz=300): fills the
  // fields they name; returns the seed (or null) and the unknown keys.
  function fromAddress(search) {
    const params = new URLSearchParams(search);
    let seed = null;
    const unknown = [];
    for (const [key, value] of params) {
      if (key === 'seed') {
        seed = value;
        continue;
      }
      const row = rows.find((r) => r.key === key);
      if (!row) unknown.push(key);
      else setValue(row, value);
    }
    followSwitches();
    return { seed, unknown };
  }

  globalThis.roduzuzForm = { build, setValues, values, settingsText, check, reset, fromAddress, fields, rows: () => rows };
})();
