// The 3-D view in WebGL 2: the desktop view's scene (tiles and blocks with
// their textures, food signs, eggs, and bodies with their colours, sizes,
// fins and legs) drawn from the core's scene data each frame, with the
// desktop's easing camera, keys, mouse drag and wheel, touch (drag, pinch),
// pause, fast-forward, help, the overlay and the banners. One or more
// simulation steps are taken per animation frame, as the desktop view does.
(function () {
  'use strict';

  const DEG = Math.PI / 180;
  const SPEEDS = [1, 2, 5, 10, 20, 50, 100];
  const DRAG_PIXELS_PER_DEGREE = 2;
  const WHEEL_STEP = 25;
  const PINCH_UNITS_PER_PIXEL = 2;
  const BANNER_MS = 7000;

  // ---- matrices (column-major, as WebGL takes them) ----

  function multiply(a, b) {
    const out = new Float32Array(16);
    for (let c = 0; c < 4; c++)
      for (let r = 0; r < 4; r++) {
        let s = 0;
        for (let k = 0; k < 4; k++) s += a[k * 4 + r] * b[c * 4 + k];
        out[c * 4 + r] = s;
      }
    return out;
  }

  function perspective(fovyDeg, aspect, near, far) {
    const f = 1 / Math.tan((fovyDeg * DEG) / 2);
    const m = new Float32Array(16);
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (far + near) / (near - far);
    m[11] = -1;
    m[14] = (2 * far * near) / (near - far);
    return m;
  }

  // A rotation by deg degrees about the x or the z axis, as glRotatef has it.
  function rotation(deg, axis) {
    const c = Math.cos(deg * DEG), s = Math.sin(deg * DEG);
    const m = new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
    if (axis === 'x') { m[5] = c; m[6] = s; m[9] = -s; m[10] = c; }
    else { m[0] = c; m[1] = s; m[4] = -s; m[5] = c; }
    return m;
  }

  function translation(x, y, z) {
    return new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]);
  }

  // ---- the camera, eased towards its goal as the desktop's ----

  function newCamera() {
    return {
      posX: 100, posY: 100, posZ: 500,
      targetX: 100, targetY: 100, targetZ: 500,
      targetTilt: 45, tilt: 45, targetDist: 1, targetAngle: 135.5,
      softness: 2, orientation: 0,
    };
  }

  function easeCamera(c, iterations) {
    const a = (c.targetAngle + 180) * DEG;
    const goalX = c.targetX + c.targetDist * Math.sin(a);
    const goalY = c.targetY - c.targetDist * Math.cos(a);
    const goalZ = c.targetZ + c.targetDist * Math.sin(c.targetTilt * DEG);
    const s = c.softness;
    for (let i = 0; i < iterations; i++) {
      c.posX = (c.posX * s + goalX) / (s + 1);
      c.posY = (c.posY * s + goalY) / (s + 1);
      c.posZ = (c.posZ * s + goalZ) / (s + 1);
    }
    // The arc tangent of the plain height difference, as the desktop view
    // takes it: the view looks nearly straight down unless the eye is level
    // with its reference point.
    c.tilt = Math.atan(c.posZ - c.targetZ) / DEG - 90;
    c.orientation = 270 - Math.atan2(c.posY - c.targetY, c.posX - c.targetX) / DEG;
    while (c.orientation < 0) c.orientation += 360;
    while (c.orientation > 360) c.orientation -= 360;
  }

  function viewMatrix(c) {
    return multiply(rotation(c.tilt, 'x'), multiply(rotation(c.orientation, 'z'),
      translation(-c.posX, -c.posY, -c.posZ)));
  }

  // Whole degrees, as the arrow keys keep the angle (a remainder as C's %).
  function turn(c, degrees) {
    c.targetAngle = Math.trunc(c.targetAngle + degrees) % 360;
  }
  function tilt(c, degrees) {
    c.targetTilt = Math.max(-90, Math.min(90, c.targetTilt + degrees));
  }
  function moveAlongView(c, distance) {
    const o = c.orientation * DEG;
    c.targetX += distance * Math.sin(o);
    c.targetY += distance * Math.cos(o);
  }

  // The camera keys, held: read every frame (every tenth with slow camera).
  function cameraKeys(c, down) {
    if (down.has('ArrowLeft')) turn(c, 1);
    if (down.has('ArrowRight')) turn(c, -1);
    if (down.has('ArrowUp')) moveAlongView(c, 5);
    if (down.has('ArrowDown')) moveAlongView(c, -3);
    if (down.has('l') && c.targetTilt >= -89) c.targetTilt -= 1;
    if (down.has('.') && c.targetTilt <= 89) c.targetTilt += 1;
    if (down.has('k') && c.posZ <= 2000) { c.targetZ += 5; c.posZ += 5; }
    if (down.has(',') && c.posZ >= 5) { c.targetZ -= 5; c.posZ -= 5; }
  }

  // ---- models, in field units with z up, as the desktop's display lists ----

  // A sphere of 4 slices and 4 stacks, as the desktop's quadric draws it, with
  // its texture coordinates; positions scaled by (sx, sy, sz) and moved by dx.
  function sphere(out, radius, dx = 0, sx = 1) {
    const slices = 4, stacks = 4;
    const point = (i, j) => {
      const phi = (i / stacks) * Math.PI, theta = (j / slices) * 2 * Math.PI;
      return [dx + sx * radius * Math.sin(phi) * Math.sin(theta), radius * Math.sin(phi) * Math.cos(theta),
        radius * Math.cos(phi), j / slices, 1 - i / stacks];
    };
    for (let i = 0; i < stacks; i++)
      for (let j = 0; j < slices; j++) {
        const a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
        out.push(...a, ...b, ...c, ...a, ...c, ...d);
      }
    return out;
  }

  // Lines as (x, y, z, r, g, b, a) per end; alpha 0 takes the instance's colour.
  const BLACK = [0, 0, 0, 1], RED = [1, 0, 0, 1], OWN = [0, 0, 0, 0];
  function strip(out, colour, points, closed = false, y = 0) {
    const p = (k) => [points[2 * k], y, points[2 * k + 1]];
    const n = points.length / 2;
    for (let k = 0; k + 1 < n; k++) out.push(...p(k), ...colour, ...p(k + 1), ...colour);
    if (closed) out.push(...p(n - 1), ...colour, ...p(0), ...colour);
  }
  function segments(out, colour, points) {
    for (let k = 0; k < points.length; k += 4)
      strip(out, colour, points.slice(k, k + 4));
  }

  function legs() {
    const out = [];
    const kLegs = [[3, 0, 0, 3, 1, -1], [3, 1, -1, 4, 2, -2], [3, 0, 0, 3, -1, -1], [3, -1, -1, 4, -2, -2],
      [2, 0, -1, 2, 2, -2], [2, 0, -1, 2, -2, -2], [2, 0, -1, 0, 2, -2], [2, 0, -1, 0, -2, -2]];
    for (const l of kLegs) out.push(l[0] - 4, l[1], l[2], ...BLACK, l[3] - 4, l[4], l[5], ...BLACK);
    return out;
  }

  function fin() {
    // Both windings, in the organism's own colour.
    const a = [-1, 0, 0], b = [-3, 0, 0], c = [-3, 0, 2];
    return [...a, ...OWN, ...b, ...OWN, ...c, ...OWN, ...a, ...OWN, ...c, ...OWN, ...b, ...OWN];
  }

  function foodSign(kind) {
    const out = [];
    // Base and pole.
    const base = (pts) => {
      for (let k = 0; k < 3; k++) {
        const p = pts[k], q = pts[(k + 1) % 3];
        out.push(...p, ...BLACK, ...q, ...BLACK);
      }
    };
    base([[1, -1, 0], [-1, 1, 0], [0, 0, 1]]);
    base([[1, 1, 0], [-1, -1, 0], [0, 0, 1]]);
    out.push(0, 0, 1, ...BLACK, 0, 0, 9, ...BLACK);
    const S = [-4, 10, -2, 10, -2, 11, -4, 11, -4, 12, -2, 12];
    if (kind === 1) {
      strip(out, RED, [-2, 10, -4, 10, -4, 12]);
      strip(out, RED, [-1, 10, -1, 12, 1, 10, 1, 12]);
      strip(out, RED, [4, 12, 2, 12, 2, 10, 4, 10, 4, 11, 3, 11]);
    } else if (kind === 2) {
      strip(out, RED, S);
      segments(out, RED, [-1, 10, -1, 12, -1, 11, 1, 11, 1, 10, 1, 12]);
      segments(out, RED, [2, 12, 4, 12, 3, 10, 3, 12]);
    } else {
      strip(out, RED, S);
      segments(out, RED, [-1, 12, 1, 12, 0, 10, 0, 12]);
      strip(out, RED, [2, 10, 2, 12, 4, 12, 4, 11, 2, 11, 4, 10]);
    }
    return out;
  }

  function quads(faces) {
    const out = [];
    for (const f of faces) out.push(...f[0], ...f[1], ...f[2], ...f[0], ...f[2], ...f[3]);
    return out;
  }
  const BLOCK = quads([
    [[0, 0, 100, 0, 1], [100, 0, 100, 1, 1], [100, 100, 100, 1, 0], [0, 100, 100, 0, 0]],
    [[0, 0, 0, 0, 1], [100, 0, 0, 1, 1], [100, 100, 0, 1, 0], [0, 100, 0, 0, 0]],
    [[100, 0, 0, 0, 1], [100, 100, 0, 1, 1], [100, 100, 100, 1, 0], [100, 0, 100, 0, 0]],
    [[0, 0, 0, 1, 1], [0, 0, 100, 1, 0], [0, 100, 100, 0, 0], [0, 100, 0, 0, 1]],
    [[0, 0, 0, 0, 1], [100, 0, 0, 1, 1], [100, 0, 100, 1, 0], [0, 0, 100, 0, 0]],
    [[0, 100, 0, 1, 1], [0, 100, 100, 1, 0], [100, 100, 100, 0, 0], [100, 100, 0, 0, 1]]]);
  const TILE = quads([[[0, 0, 0, 0, 0], [100, 0, 0, 1, 0], [100, 100, 0, 1, 1], [0, 100, 0, 0, 1]]]);

  // Head and body textures of the body kinds (1 male, 2 juvenile, 3 waiting
  // female, 4 fertile female), and whether the kind has a fin.
  const BODIES = { 1: [8, 2, true], 2: [12, 11, false], 3: [12, 11, true], 4: [12, 10, true] };

  // ---- WebGL ----

  const VERTEX = `#version 300 es
    in vec3 a_pos; in vec2 a_uv; in vec4 a_colour;
    in vec3 i_offset; in float i_scale; in float i_angle; in vec3 i_colour;
    uniform mat4 u_mvp;
    out vec2 v_uv; out vec4 v_colour; flat out vec3 v_own;
    void main() {
      float c = cos(i_angle), s = sin(i_angle);
      vec3 p = a_pos * i_scale;
      p = vec3(c * p.x - s * p.y, s * p.x + c * p.y, p.z);
      gl_Position = u_mvp * vec4(p + i_offset, 1.0);
      v_uv = a_uv; v_colour = a_colour; v_own = i_colour;
    }`;
  // u_mode: 0 the texture times the colour, 1 the colour darkened where the
  // texture is light (the desktop's blend mode over a black environment),
  // 2 the vertex colour (or the instance's where the vertex has none).
  const FRAGMENT = `#version 300 es
    precision mediump float;
    in vec2 v_uv; in vec4 v_colour; flat in vec3 v_own;
    uniform sampler2D u_tex; uniform int u_mode;
    out vec4 colour;
    void main() {
      vec3 t = texture(u_tex, v_uv).rgb;
      vec3 c = u_mode == 0 ? v_own * t : u_mode == 1 ? v_own * (1.0 - t)
             : (v_colour.a > 0.5 ? v_colour.rgb : v_own);
      colour = vec4(c, 1.0);
    }`;

  function compile(gl) {
    const shader = (type, text) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s));
      return s;
    };
    const p = gl.createProgram();
    gl.attachShader(p, shader(gl.VERTEX_SHADER, VERTEX));
    gl.attachShader(p, shader(gl.FRAGMENT_SHADER, FRAGMENT));
    gl.linkProgram(p);
    if (!gl.getProgramParameter(p, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(p));
    return p;
  }

  // An uncompressed 24- or 32-bit TGA (base64) as a texture; rows are laid in
  // file order, as the desktop hands them to OpenGL.
  function tgaTexture(gl, base64) {
    const bytes = Uint8Array.from(atob(base64), (ch) => ch.charCodeAt(0));
    const w = bytes[12] | (bytes[13] << 8), h = bytes[14] | (bytes[15] << 8);
    const depth = bytes[16] / 8;
    const start = 18 + bytes[0];
    const rgb = new Uint8Array(w * h * 3);
    for (let i = 0; i < w * h; i++) {
      rgb[3 * i] = bytes[start + depth * i + 2];
      rgb[3 * i + 1] = bytes[start + depth * i + 1];
      rgb[3 * i + 2] = bytes[start + depth * i];
    }
    return plainTexture(gl, w, h, rgb);
  }

  function plainTexture(gl, w, h, rgb) {
    const t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, w, h, 0, gl.RGB, gl.UNSIGNED_BYTE, rgb);
    // Mipmaps: far tiles read a small image, which a software renderer reads
    // much faster.
    gl.generateMipmap(gl.TEXTURE_2D);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.REPEAT);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.REPEAT);
    return t;
  }

  function makeRenderer(canvas) {
    const gl = canvas.getContext('webgl2', { antialias: false });
    if (!gl) throw new Error('This browser has no WebGL 2.');
    const program = compile(gl);
    gl.useProgram(program);
    const at = (name) => gl.getAttribLocation(program, name);
    const A = { pos: at('a_pos'), uv: at('a_uv'), colour: at('a_colour'),
      offset: at('i_offset'), scale: at('i_scale'), angle: at('i_angle'), own: at('i_colour') };
    const U = { mvp: gl.getUniformLocation(program, 'u_mvp'), mode: gl.getUniformLocation(program, 'u_mode') };

    // Without a texture (no textures built) a white one: colours alone.
    const white = plainTexture(gl, 1, 1, new Uint8Array([255, 255, 255]));
    const textures = {};
    for (const [n, data] of Object.entries(globalThis.roduzuzTextures || {})) textures[n] = tgaTexture(gl, data);
    // In blend mode white darkens to black: a missing skin is black.
    const black = plainTexture(gl, 1, 1, new Uint8Array([0, 0, 0]));
    const texture = (n, blend) => textures[n] || (blend ? black : white);

    // A model: its vertices in a buffer with their layout, drawn instanced.
    const model = (data, layout, mode) => {
      const vao = gl.createVertexArray();
      gl.bindVertexArray(vao);
      const buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(data), gl.STATIC_DRAW);
      const stride = layout === 'uv' ? 5 : 7;
      gl.enableVertexAttribArray(A.pos);
      gl.vertexAttribPointer(A.pos, 3, gl.FLOAT, false, stride * 4, 0);
      if (layout === 'uv') {
        gl.enableVertexAttribArray(A.uv);
        gl.vertexAttribPointer(A.uv, 2, gl.FLOAT, false, stride * 4, 12);
        gl.disableVertexAttribArray(A.colour);
        gl.vertexAttrib4f(A.colour, 0, 0, 0, 0);
      } else {
        gl.enableVertexAttribArray(A.colour);
        gl.vertexAttribPointer(A.colour, 4, gl.FLOAT, false, stride * 4, 12);
        gl.disableVertexAttribArray(A.uv);
      }
      const instances = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, instances);
      const each = 8 * 4;  // offset xyz, scale, angle, colour rgb
      const attribute = (loc, size, offset) => {
        gl.enableVertexAttribArray(loc);
        gl.vertexAttribPointer(loc, size, gl.FLOAT, false, each, offset);
        gl.vertexAttribDivisor(loc, 1);
      };
      attribute(A.offset, 3, 0);
      attribute(A.scale, 1, 12);
      attribute(A.angle, 1, 16);
      attribute(A.own, 3, 20);
      gl.bindVertexArray(null);
      return { vao, instances, count: data.length / stride, mode };
    };

    const M = {
      tile: model(TILE, 'uv', gl.TRIANGLES),
      block: model(BLOCK, 'uv', gl.TRIANGLES),
      head: model(sphere([], 1), 'uv', gl.TRIANGLES),
      body: model(sphere(sphere([], 1, -2), 1, -4, 2), 'uv', gl.TRIANGLES),
      egg: model(sphere([], 8), 'uv', gl.TRIANGLES),
      fin: model(fin(), 'colour', gl.TRIANGLES),
      legs: model(legs(), 'colour', gl.LINES),
      food: [null, model(foodSign(1), 'colour', gl.LINES), model(foodSign(2), 'colour', gl.LINES),
        model(foodSign(3), 'colour', gl.LINES)],
    };

    function draw(m, instances, mode, tex) {
      if (instances.length === 0) return;
      gl.bindVertexArray(m.vao);
      gl.bindBuffer(gl.ARRAY_BUFFER, m.instances);
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(instances), gl.STREAM_DRAW);
      gl.uniform1i(U.mode, mode);
      gl.bindTexture(gl.TEXTURE_2D, tex || white);
      gl.drawArraysInstanced(m.mode, 0, m.count, instances.length / 8);
    }

    // Instances grouped by a key: {key: [8 numbers per instance]}.
    const grouped = () => new Map();
    const add = (groups, key, ...values) => {
      if (!groups.has(key)) groups.set(key, []);
      groups.get(key).push(...values);
    };

    function render(scene, camera, options) {
      const w = canvas.width, h = canvas.height;
      gl.viewport(0, 0, w, h);
      gl.clearColor(0.4, 0.4, 0.9, 1);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      if (!options.field) return;
      gl.enable(gl.DEPTH_TEST);
      const mvp = multiply(perspective(45, w / Math.max(1, h), 10, 5500), viewMatrix(camera));
      gl.uniformMatrix4fv(U.mvp, false, mvp);

      const tiles = grouped(), blocks = grouped();
      const b = scene.blocks;
      for (let i = 0; i < b.length; i += 4)
        add(b[i + 3] === 1 ? blocks : tiles, b[i + 2], b[i], b[i + 1], 0, 1, 0, 1, 1, 1);
      for (const [n, list] of tiles) draw(M.tile, list, 0, texture(n, false));
      for (const [n, list] of blocks) draw(M.block, list, 0, texture(n, false));

      const food = grouped();
      const f = scene.food;
      for (let i = 0; i < f.length; i += 4)
        add(food, f[i + 2], f[i], f[i + 1], 0, [1, 5, 10][f[i + 3] - 1] || 1, 0, 0, 0, 0);
      for (const [kind, list] of food) if (M.food[kind]) draw(M.food[kind], list, 2);

      const eggs = [], kinds = grouped(), finned = [], all = [];
      const o = scene.organisms;
      for (let i = 0; i < o.length; i += 8) {
        const [x, y, size, kind, r, g, bl, dir] = o.subarray(i, i + 8);
        if (kind === 0) {
          eggs.push(x, y, 2 * size, 1, 0, r, g, bl);
          continue;
        }
        const instance = [x, y, 2 * size, size, (dir - 90) * DEG, r, g, bl];
        add(kinds, kind, ...instance);
        all.push(...instance);
        if (BODIES[kind][2]) finned.push(...instance);
      }
      draw(M.egg, eggs, 1, texture(3, true));
      for (const [kind, list] of kinds) {
        draw(M.head, list, 1, texture(BODIES[kind][0], true));
        draw(M.body, list, 1, texture(BODIES[kind][1], true));
      }
      draw(M.fin, finned, 2);
      draw(M.legs, all, 2);
      gl.bindVertexArray(null);
    }

    return { render, gl };
  }

  // ---- the view: a full-window canvas with its overlay, driving a run ----

  const $ = (id) => document.getElementById(id);
  let state = null;  // the view's state while it is open

  function overlayText(s) {
    const f = s.figures;
    const lines = [`FPS ${s.fps.toFixed(0).padStart(2)}`, `Time ${f.time.toFixed(2)} of ${f.stopTime}`,
      `Rep/Total ${f.replicate}/${f.replicates}`, `Total New ${f.totalNew}`, `#Roduzuz ${f.n}`];
    for (const m of f.measures) lines.push(`${m.label} ${m.value.toFixed(2)}`);
    if (s.slowCamera) lines.push('Slow Camera - ON');
    if (s.stepsPerFrame !== 1) lines.push(`Steps/Frame ${s.stepsPerFrame}`);
    return lines.join('\n');
  }

  function showOverlay(s) {
    $('viewFigures').hidden = !s.overlay;
    $('viewSeed').hidden = !s.overlay;
    $('viewAlleles').hidden = !s.alleles;
    if (s.overlay) {
      $('viewFigures').textContent = overlayText(s);
      $('viewSeed').textContent = `Seed ${s.figures.seed}`;
    }
    if (s.alleles)
      $('viewAlleles').textContent = 'Allele Frequencies\n' + s.traitNames
        .map((t, i) => `${t.padEnd(14)} ${Math.trunc(s.figures.alleles[i] * 100) / 100}`).join('\n');
    $('viewPaused').hidden = !s.paused;
    $('viewHelp').hidden = !s.help;
  }

  // The live chart panel in the bottom right corner (V): N and the trait's
  // allele frequency (the one chosen on the page) per time unit, redrawn once
  // a wall-clock second.
  function showChart(s) {
    const panel = $('viewChart');
    panel.hidden = !s.chart;
    if (!s.chart) return;
    if (!s.livePlot) s.livePlot = roduzuzCharts.liveChart(panel, 420, 240);
    if (s.chartSecond !== s.second) {
      s.live.draw(s.livePlot, s.trait);
      s.chartSecond = s.second;
    }
  }

  function resize(canvas) {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(canvas.clientWidth * ratio), h = Math.round(canvas.clientHeight * ratio);
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }

  // Mode keys: a press acts in the next frame; a key held acts again at each
  // change of the wall-clock second, from its first whole second on, as on
  // the desktop.
  const MODE_KEYS = ['p', 'o', 'a', 'g', 'c', 'h', 'v', '+', '=', '-'];
  function heldModeKeys(s, secondChanged) {
    if (!secondChanged) return;
    const now = Date.now();
    for (const [key, since] of s.pressedAt)
      if (s.down.has(key) && now - since >= 1000) toggleKey(s, key);
  }

  function toggleKey(s, key) {
    switch (key) {
      case 'p': s.paused = !s.paused; break;
      case 'o': s.overlay = !s.overlay; break;
      case 'a': s.alleles = !s.alleles; break;
      case 'g': s.field = !s.field; break;
      case 'c': s.slowCamera = !s.slowCamera; break;
      case 'h': s.help = !s.help; break;
      case 'v': s.chart = !s.chart; break;
      case '+': case '=': s.stepsPerFrame = SPEEDS.find((v) => v > s.stepsPerFrame) || s.stepsPerFrame; break;
      case '-': s.stepsPerFrame = [...SPEEDS].reverse().find((v) => v < s.stepsPerFrame) || SPEEDS[0]; break;
      case 'Escape': s.stopped = true; break;
      default: return false;
    }
    return true;
  }

  function keyName(e) {
    return e.key.length === 1 ? e.key.toLowerCase() : e.key;
  }

  function listen(s, canvas) {
    const on = (target, type, handler, options) => {
      target.addEventListener(type, handler, options);
      s.listeners.push(() => target.removeEventListener(type, handler, options));
    };
    on(window, 'keydown', (e) => {
      if (s.ending) { s.closeBanner(); return; }
      const key = keyName(e);
      s.down.add(key);
      if (!e.repeat) {
        toggleKey(s, key);
        if (MODE_KEYS.includes(key)) s.pressedAt.set(key, Date.now());
      }
      e.preventDefault();
    });
    on(window, 'keyup', (e) => {
      s.down.delete(keyName(e));
      s.pressedAt.delete(keyName(e));
    });
    on(window, 'blur', () => { s.down.clear(); s.pressedAt.clear(); });

    // Mouse: left drag turns (left, right) and tilts (up, down); the wheel
    // moves along the view.
    let last = null, rest = [0, 0];
    const dragTo = (x, y) => {
      rest[0] += x - last[0];
      rest[1] += y - last[1];
      last = [x, y];
      const t = Math.trunc(rest[0] / DRAG_PIXELS_PER_DEGREE), u = Math.trunc(rest[1] / DRAG_PIXELS_PER_DEGREE);
      rest[0] -= t * DRAG_PIXELS_PER_DEGREE;
      rest[1] -= u * DRAG_PIXELS_PER_DEGREE;
      if (t) turn(s.camera, -t);
      if (u) tilt(s.camera, u);
    };
    on(canvas, 'mousedown', (e) => {
      if (s.ending) { s.closeBanner(); return; }
      if (e.button === 0) { last = [e.clientX, e.clientY]; rest = [0, 0]; }
    });
    on(window, 'mouseup', () => { last = null; });
    on(window, 'mousemove', (e) => { if (last) dragTo(e.clientX, e.clientY); });
    on(canvas, 'wheel', (e) => {
      e.preventDefault();
      moveAlongView(s.camera, e.deltaY < 0 ? WHEEL_STEP : -WHEEL_STEP);
    }, { passive: false });

    // Touch: one finger drags as the mouse does; two pinch, moving the camera
    // along the view as they spread or close.
    let pinch = null;
    const spread = (t) => Math.hypot(t[0].clientX - t[1].clientX, t[0].clientY - t[1].clientY);
    on(canvas, 'touchstart', (e) => {
      e.preventDefault();
      if (s.ending) { s.closeBanner(); return; }
      if (e.touches.length === 1) { last = [e.touches[0].clientX, e.touches[0].clientY]; rest = [0, 0]; pinch = null; }
      if (e.touches.length === 2) { last = null; pinch = spread(e.touches); }
    }, { passive: false });
    on(canvas, 'touchmove', (e) => {
      e.preventDefault();
      if (e.touches.length === 1 && last) dragTo(e.touches[0].clientX, e.touches[0].clientY);
      if (e.touches.length === 2 && pinch !== null) {
        const now = spread(e.touches);
        moveAlongView(s.camera, (now - pinch) * PINCH_UNITS_PER_PIXEL);
        pinch = now;
      }
    }, { passive: false });
    on(canvas, 'touchend', (e) => {
      if (e.touches.length === 0) { last = null; pinch = null; }
    });
  }

  // Frames per wall-clock second; true when the second changed.
  function frameCounter(s) {
    s.frames += 1;
    const second = Math.floor(Date.now() / 1000);
    if (second === s.second) return false;
    s.fps = s.frames;
    s.frames = 0;
    s.second = second;
    return true;
  }

  // Runs the started run in the view until it is over or stopped (Escape, or
  // stopRequested()), then shows the banner until a key, a click or seven
  // seconds. Resolves when the view is closed.
  function drive(m, stopRequested, traitNames, trait = 0) {
    return new Promise((resolve, reject) => {
      const view = $('view');
      const canvas = $('viewCanvas');
      const renderer = makeRenderer(canvas);  // throws without WebGL 2
      view.hidden = false;
      document.body.classList.add('viewing');
      const s = state = {
        camera: newCamera(), down: new Set(), pressedAt: new Map(), listeners: [], renderer,
        paused: false, overlay: true, alleles: false, field: true, help: false, slowCamera: false,
        slowCount: 0, stepsPerFrame: 1, stopped: false, ending: false, over: false,
        frames: 0, fps: 0, second: 0, figures: m.viewFigures(), traitNames, framesDrawn: 0,
        chart: false, live: roduzuzCharts.liveSeries(), livePlot: null, trait,
      };
      listen(s, canvas);
      const close = (error) => {
        for (const off of s.listeners) off();
        view.hidden = true;
        $('viewBanner').hidden = true;
        $('viewChart').hidden = true;
        $('viewChart').textContent = '';
        document.body.classList.remove('viewing');
        state = null;
        if (error) reject(error);
        else resolve();
      };
      s.closeBanner = () => { if (s.ending) { s.ending = false; close(); } };

      // A failure inside a frame (a lost WebGL context, say) ends the run and
      // closes the view with the error, so the page does not hang.
      const frame = () => {
        try {
          drawFrame();
        } catch (error) {
          m.stopRun();
          close(error);
        }
      };
      const drawFrame = () => {
        if (!state) return;
        if (!s.ending) {
          if (stopRequested()) s.stopped = true;
          if (s.stopped) {
            m.stopRun();
            banner(s, 'S I M U L A T I O N    T E R M I N A T E D');
          } else if (!s.paused && m.stepCount(s.stepsPerFrame)) {
            banner(s, 'S I M U L A T I O N    C O M P L E T E');
          }
        }
        if (s.slowCamera) s.slowCount += 1;
        if (s.slowCount >= 10 || !s.slowCamera) {
          cameraKeys(s.camera, s.down);
          s.slowCount = 0;
        }
        easeCamera(s.camera, 5);
        resize(canvas);
        s.figures = m.viewFigures();
        s.live.take(m);
        showChart(s);
        s.renderer.render(m.scene(), s.camera, { field: s.field });
        showOverlay(s);
        heldModeKeys(s, frameCounter(s));
        s.framesDrawn += 1;
        requestAnimationFrame(frame);
      };
      const banner = (s, text) => {
        s.ending = true;
        s.over = true;
        $('viewBanner').textContent = text;
        $('viewBanner').hidden = false;
        setTimeout(() => s.closeBanner(), BANNER_MS);
      };
      requestAnimationFrame(frame);
    });
  }

  globalThis.roduzuzView = {
    drive,
    // For the tests and the benchmark: the view's state while it is open.
    state: () => state,
    camera: () => state && { ...state.camera },
  };
})();
