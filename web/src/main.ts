// The page: turns the user's actions into requests to the core's worker and draws what comes
// back. It keeps no document state of its own beyond the last view.
import './style.css';
import { words, pickLanguage } from './i18n';
import { downloadName, parseColour } from './files';
import type { FitSettings, Language, Picture, Reply, Request, View } from './protocol';

const $ = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

const worker = new Worker(new URL('./worker.ts', import.meta.url), { type: 'module' });
let nextId = 1;
const pending = new Map<number, (reply: Reply) => void>();
worker.onmessage = (event: MessageEvent<Reply>) => {
  const resolve = pending.get(event.data.id);
  pending.delete(event.data.id);
  resolve?.(event.data);
};

function call(request: Request, transfer: Transferable[] = []): Promise<Reply> {
  const id = nextId++;
  return new Promise((resolve) => {
    pending.set(id, resolve);
    worker.postMessage({ id, request }, transfer);
  });
}

const stored = localStorage.getItem('zarvelo-language');
let language: Language = stored === 'de' || stored === 'en' ? stored : pickLanguage(navigator.languages ?? []);
let view: View | null = null;
let lines: Int32Array = new Int32Array();
let busy = false;
let completed = 0;  // requests answered; tests wait on it

function t() { return words[language]; }

function translate() {
  document.documentElement.lang = language;
  const w = t() as unknown as Record<string, string>;
  document.title = w.title;
  document.querySelectorAll<HTMLElement>('[data-t]').forEach((el) => { el.textContent = w[el.dataset.t!]; });
  document.querySelectorAll<HTMLElement>('[data-aria]').forEach((el) => el.setAttribute('aria-label', w[el.dataset.aria!]));
  $<HTMLSelectElement>('language').value = language;
  if (view) draw(view);
}

function showMessage(text: string) {
  $('message').textContent = text;
}

// Runs a request and shows its view; a refusal shows the core's message.
async function run(request: Request, transfer: Transferable[] = []): Promise<Reply> {
  busy = true;
  document.body.setAttribute('aria-busy', 'true');
  try {
    const reply = await call(request, transfer);
    showMessage(reply.ok ? '' : reply.message);
    view = reply.view;
    draw(view);
    return reply;
  } finally {
    busy = false;
    document.body.removeAttribute('aria-busy');
    document.body.dataset.calls = String(++completed);
  }
}

function putPicture(canvas: HTMLCanvasElement, picture: Picture) {
  if (!picture.width || !picture.height) return;
  canvas.width = picture.width;
  canvas.height = picture.height;
  const context = canvas.getContext('2d')!;
  const image = context.createImageData(picture.width, picture.height);
  for (let i = 0, j = 0; i < picture.rgb.length; i += 3, j += 4) {
    image.data[j] = picture.rgb[i];
    image.data[j + 1] = picture.rgb[i + 1];
    image.data[j + 2] = picture.rgb[i + 2];
    image.data[j + 3] = 255;
  }
  context.putImageData(image, 0, 0);
}

// The boot animation's last frame as the unit leaves it: per step the globe lines (grid on),
// then the DSP logo slid in two pixels further, drawn over what came before.
function drawOverlays(canvas: HTMLCanvasElement, v: View, day: boolean) {
  const grid = v.state.grid === 'on';
  const logo = $<HTMLInputElement>('dsp-overlay').checked && v.state.dspLogo;
  if (!grid && !logo) return;
  const context = canvas.getContext('2d')!;
  const logoCanvas = document.createElement('canvas');
  putPicture(logoCanvas, day ? v.logo.day : v.logo.night);
  context.strokeStyle = 'rgb(94, 173, 251)';
  context.lineWidth = 1;
  for (let step = 0; step < 33; ++step) {
    if (grid) {
      context.beginPath();
      for (let i = 0; i < lines.length; i += 5) {
        if (lines[i] !== step) continue;
        context.moveTo(lines[i + 1] + 0.5, lines[i + 2] + 0.5);
        context.lineTo(lines[i + 3] + 0.5, lines[i + 4] + 0.5);
      }
      context.stroke();
    }
    if (logo) context.drawImage(logoCanvas, 14, 0, 65, 20, 2 * step - 65, 11, 65, 20);
  }
}

function drawPalette(canvas: HTMLCanvasElement, palette: Uint8Array) {
  const context = canvas.getContext('2d')!;
  for (let i = 0; i < 256; ++i) {
    context.fillStyle = `rgb(${palette[i * 3]}, ${palette[i * 3 + 1]}, ${palette[i * 3 + 2]})`;
    context.fillRect((i % 32) * 8, Math.floor(i / 32) * 16, 8, 16);
  }
}

function draw(v: View) {
  const w = t();
  const s = v.state;
  const day = $<HTMLInputElement>('view-day').checked;
  const start = $<HTMLCanvasElement>('start');
  putPicture(start, day ? v.start.day : v.start.night);
  drawOverlays(start, v, day);
  putPicture($<HTMLCanvasElement>('logo'), day ? v.logo.day : v.logo.night);
  $('logo').hidden = !s.dspLogo;
  drawPalette($<HTMLCanvasElement>('pal-day'), v.palettes.day);
  drawPalette($<HTMLCanvasElement>('pal-night'), v.palettes.night);
  $('counts').textContent = s.loaded ? `${w.colours(s.colourCount)} · ${w.available(s.available)}` : '';
  const info = $('info');
  info.replaceChildren(...(s.loaded ? [w.version(s.version), ...s.info] : [w.noFile]).map((line) => {
    const li = document.createElement('li');
    li.textContent = line;
    return li;
  }));
  const undo = $<HTMLButtonElement>('undo');
  const redo = $<HTMLButtonElement>('redo');
  undo.disabled = !s.undo;
  redo.disabled = !s.redo;
  undo.title = s.undo ? `${w.undo}: ${s.undo}` : '';
  redo.title = s.redo ? `${w.redo}: ${s.redo}` : '';
  $<HTMLButtonElement>('save').disabled = !s.loaded;
  $<HTMLButtonElement>('fit').disabled = !s.loaded;
  $<HTMLButtonElement>('set-colour').disabled = !s.loaded;
  showEntry();
  const grid = $<HTMLInputElement>('grid');
  grid.disabled = !s.loaded || s.grid === 'absent';
  grid.checked = s.grid === 'on';
  $<HTMLInputElement>('dsp-overlay').disabled = !s.dspLogo;
  $('daynight-note').hidden = !s.loaded || s.dayNight !== 'differs';
  $<HTMLButtonElement>('apply').disabled = !s.fitted;
  $('quality').textContent = s.fitted ? s.quality : '';
  const result = $<HTMLCanvasElement>('fit-result');
  if (v.fit) putPicture(result, v.fit);
  else result.getContext('2d')!.clearRect(0, 0, result.width, result.height);
  $('status').textContent = s.loaded ? `${s.name}${s.modified ? ` (${w.modified})` : ''}` : w.noFile;
}

// The colour field shows the chosen entry of the palette in view.
function showEntry() {
  if (!view) return;
  const index = Math.max(0, Math.min(255, Math.trunc(Number($<HTMLInputElement>('entry').value) || 0)));
  const palette = $<HTMLInputElement>('view-day').checked ? view.palettes.day : view.palettes.night;
  const hex = (v: number) => v.toString(16).padStart(2, '0');
  $<HTMLInputElement>('entry-colour').value = `#${hex(palette[index * 3])}${hex(palette[index * 3 + 1])}${hex(palette[index * 3 + 2])}`;
}

async function openFile(file: File) {
  const bytes = await file.arrayBuffer();
  await run({ op: 'load', bytes, name: file.name }, [bytes]);
}

async function save() {
  if (!view?.state.loaded || busy) return;
  const mode = Number($<HTMLSelectElement>('colour-mode').value);
  const reply = await run({ op: 'save', mode });
  if (!reply.ok || !reply.bytes) return;
  const url = URL.createObjectURL(new Blob([reply.bytes as Uint8Array<ArrayBuffer>], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = downloadName(view.state.name);
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
  await run({ op: 'accept', mode });
}

function fitSettings(): FitSettings {
  const colours = Math.max(0, Math.min(256, Math.trunc(Number($<HTMLInputElement>('colours').value) || 0)));
  return {
    target: $<HTMLSelectElement>('target').value === '1' ? 1 : 0,
    mode: Number($<HTMLSelectElement>('crop').value) as 0 | 1 | 2,
    colours,
    background: parseColour($<HTMLInputElement>('background').value),
  };
}

async function fitPhoto() {
  const file = $<HTMLInputElement>('photo').files?.[0];
  if (!file || !view?.state.loaded) return;
  $('quality').textContent = t().fitting;
  $('fit').setAttribute('aria-busy', 'true');
  try {
    await run({ op: 'fit', file, settings: fitSettings() });
  } finally {
    $('fit').removeAttribute('aria-busy');
  }
}

$<HTMLInputElement>('open').addEventListener('change', async (event) => {
  const input = event.target as HTMLInputElement;
  const file = input.files?.[0];
  input.value = '';
  if (file) await openFile(file);
});
$('undo').addEventListener('click', () => run({ op: 'undo' }));
$('redo').addEventListener('click', () => run({ op: 'redo' }));
$('save').addEventListener('click', () => save());
$('grid').addEventListener('change', (e) => run({ op: 'grid', on: (e.target as HTMLInputElement).checked }));
$('fix').addEventListener('click', () => run({ op: 'fixDayNight', day: $<HTMLInputElement>('view-day').checked }));
for (const id of ['view-day', 'view-night', 'dsp-overlay']) $(id).addEventListener('change', () => view && draw(view));
$('photo-form').addEventListener('submit', (event) => { event.preventDefault(); fitPhoto(); });
$('entry').addEventListener('input', showEntry);
for (const id of ['pal-day', 'pal-night']) {
  $(id).addEventListener('click', (event) => {
    const canvas = event.currentTarget as HTMLCanvasElement;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) / box.width) * 32);
    const y = Math.floor(((event.clientY - box.top) / box.height) * 8);
    $<HTMLInputElement>('entry').value = String(Math.max(0, Math.min(255, y * 32 + x)));
    $<HTMLInputElement>(id === 'pal-day' ? 'view-day' : 'view-night').checked = true;
    if (view) draw(view);
  });
}
$('colour-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const colour = parseColour($<HTMLInputElement>('entry-colour').value);
  run({ op: 'colour', day: $<HTMLInputElement>('view-day').checked,
    index: Math.max(0, Math.min(255, Math.trunc(Number($<HTMLInputElement>('entry').value) || 0))),
    rgb: [colour >> 16, (colour >> 8) & 255, colour & 255] });
});
$('apply').addEventListener('click', () => run({ op: 'apply' }));
$<HTMLSelectElement>('language').addEventListener('change', async (event) => {
  language = (event.target as HTMLSelectElement).value === 'en' ? 'en' : 'de';
  localStorage.setItem('zarvelo-language', language);
  translate();
  await run({ op: 'language', language });
});

document.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dragging'); });
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  const file = event.dataTransfer?.files[0];
  if (file) openFile(file);
});

document.addEventListener('keydown', (event) => {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
  const key = event.key.toLowerCase();
  const inText = event.target instanceof HTMLInputElement && ['text', 'number'].includes(event.target.type);
  if (key === 'o') { event.preventDefault(); $('open').click(); }
  else if (key === 's') { event.preventDefault(); save(); }
  else if (inText) return;
  else if (key === 'z' && !event.shiftKey) { event.preventDefault(); if (view?.state.undo) run({ op: 'undo' }); }
  else if (key === 'y' || (key === 'z' && event.shiftKey)) { event.preventDefault(); if (view?.state.redo) run({ op: 'redo' }); }
});

window.addEventListener('beforeunload', (event) => {
  if (view?.state.modified) {
    event.preventDefault();
    event.returnValue = '';
  }
});

translate();
run({ op: 'init', language }).then((reply) => {
  lines = reply.lines ?? new Int32Array();
  draw(reply.view);
  document.body.dataset.ready = 'true';
});

if ('serviceWorker' in navigator && import.meta.env.PROD) {
  navigator.serviceWorker.register('./sw.js').catch(() => {});
}
