// The page: turns the user's actions into requests to the core's worker and draws what comes
// back. It keeps no document state of its own beyond the last view.
import './style.css';
import { words, pickLanguage } from './i18n';
import { downloadName, exportName, parseColour } from './files';
import { clampCentre, clampZoom, snapCentre } from './crop';
import type { FitSettings, Language, PictureSlot, Reply, Request, TextInfo, TextReport, TextRows, View } from './protocol';

const $ = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

const worker = new Worker(new URL('./worker.ts', import.meta.url), { type: 'module' });
let nextId = 1;
const pending = new Map<number, (reply: Reply) => void>();
// The pictures as the worker sent them last; a reply carries only those that changed.
const pictures: Record<PictureSlot, ImageBitmap | null> = { startDay: null, startNight: null, logoDay: null, logoNight: null, fit: null };
worker.onmessage = (event: MessageEvent<Reply>) => {
  for (const [slot, bitmap] of Object.entries(event.data.view.pictures) as [PictureSlot, ImageBitmap | null][]) {
    pictures[slot]?.close();
    pictures[slot] = bitmap;
  }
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

// Writes a property only when it differs: every write makes the browser lay the page out anew.
function put<E extends HTMLElement, K extends keyof E>(element: E, key: K, value: E[K]) {
  if (element[key] !== value) element[key] = value;
}

function showMessage(text: string) {
  put($('message'), 'textContent', text);
}

// Runs a request and shows its view; a refusal shows the core's message.
async function run(request: Request, transfer: Transferable[] = []): Promise<Reply> {
  busy = true;
  document.body.setAttribute('aria-busy', 'true');
  try {
    const reply = await call(request, transfer);
    showMessage(reply.ok ? '' : reply.unknownFormat
      ? t().unknownFormat(reply.unknownFormat.format, reply.unknownFormat.formats) : reply.message);
    view = reply.view;
    if (reply.rows) showRows(reply.rows);
    draw(view);
    return reply;
  } finally {
    busy = false;
    document.body.removeAttribute('aria-busy');
    document.body.dataset.calls = String(++completed);
  }
}

function putPicture(canvas: HTMLCanvasElement, picture: ImageBitmap | null) {
  if (!picture) return;
  if (canvas.width !== picture.width) canvas.width = picture.width;
  if (canvas.height !== picture.height) canvas.height = picture.height;
  canvas.getContext('2d')!.drawImage(picture, 0, 0);
}

// The boot animation's last frame as the unit leaves it: per step the globe lines (grid on),
// then the DSP logo slid in two pixels further, drawn over what came before.
function drawOverlays(canvas: HTMLCanvasElement, v: View, day: boolean) {
  const grid = v.state.grid === 'on';
  const logoPicture = day ? pictures.logoDay : pictures.logoNight;
  const logo = $<HTMLInputElement>('dsp-overlay').checked && v.state.dspLogo && logoPicture;
  if (!grid && !logo) return;
  const context = canvas.getContext('2d')!;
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
    if (logo) context.drawImage(logo, 14, 0, 65, 20, 2 * step - 65, 11, 65, 20);
  }
}

// 32 x 8 entries, each a block of 8 x 16 pixels.
function drawPalette(canvas: HTMLCanvasElement, palette: Uint8Array) {
  const cells = new ImageData(32, 8);
  for (let i = 0; i < 256; ++i) {
    cells.data.set(palette.subarray(i * 3, i * 3 + 3), i * 4);
    cells.data[i * 4 + 3] = 255;
  }
  const small = new OffscreenCanvas(32, 8);
  small.getContext('2d')!.putImageData(cells, 0, 0);
  const context = canvas.getContext('2d')!;
  context.imageSmoothingEnabled = false;
  context.drawImage(small, 0, 0, canvas.width, canvas.height);
}

// What each canvas was last drawn from: a canvas is drawn again only when that changed.
const drawn = new Map<string, unknown[]>();
function changed(canvas: string, ...from: unknown[]): boolean {
  const last = drawn.get(canvas);
  if (last && last.length === from.length && last.every((x, i) => x === from[i])) return false;
  drawn.set(canvas, from);
  return true;
}

function draw(v: View) {
  const w = t();
  const s = v.state;
  const day = $<HTMLInputElement>('view-day').checked;
  const start = $<HTMLCanvasElement>('start');
  const startPicture = day ? pictures.startDay : pictures.startNight;
  const logoPicture = day ? pictures.logoDay : pictures.logoNight;
  if (changed('start', startPicture, logoPicture, s.grid, s.dspLogo, $<HTMLInputElement>('dsp-overlay').checked, lines)) {
    putPicture(start, startPicture);
    drawOverlays(start, v, day);
  }
  if (changed('logo', logoPicture)) putPicture($<HTMLCanvasElement>('logo'), logoPicture);
  put($('logo'), 'hidden', !s.dspLogo);
  if (changed('pal-day', v.palettes.day.join())) drawPalette($<HTMLCanvasElement>('pal-day'), v.palettes.day);
  if (changed('pal-night', v.palettes.night.join())) drawPalette($<HTMLCanvasElement>('pal-night'), v.palettes.night);
  put($('counts'), 'textContent', s.loaded ? `${w.colours(s.colourCount)} · ${w.available(s.available)}` : '');
  const info = $('info');
  info.replaceChildren(...(s.loaded ? [w.version(s.version), ...s.info] : [w.noFile]).map((line) => {
    const li = document.createElement('li');
    put(li, 'textContent', line);
    return li;
  }));
  const undo = $<HTMLButtonElement>('undo');
  const redo = $<HTMLButtonElement>('redo');
  put(undo, 'disabled', !s.undo);
  put(redo, 'disabled', !s.redo);
  put(undo, 'title', s.undo ? `${w.undo}: ${s.undo}` : '');
  put(redo, 'title', s.redo ? `${w.redo}: ${s.redo}` : '');
  put($<HTMLButtonElement>('save'), 'disabled', !s.loaded);
  put($<HTMLButtonElement>('fit'), 'disabled', !s.loaded);
  put($<HTMLButtonElement>('set-colour'), 'disabled', !s.loaded);
  showEntry();
  const grid = $<HTMLInputElement>('grid');
  put(grid, 'disabled', !s.loaded || s.grid === 'absent');
  grid.checked = s.grid === 'on';
  put($<HTMLInputElement>('dsp-overlay'), 'disabled', !s.dspLogo);
  // Only a start image on a version with a DSP logo can keep the logo's colours.
  put($('keep-logo-field'), 'hidden', !s.dspLogo || $<HTMLSelectElement>('target').value === '1');
  put($('daynight-note'), 'hidden', !s.loaded || s.dayNight !== 'differs');
  put($<HTMLButtonElement>('apply'), 'disabled', !s.fitted);
  put($('quality'), 'textContent', !s.fitted ? '' : s.road === 'classic' && s.classic ? w.classicResult(s.classic) : s.quality);
  const result = $<HTMLCanvasElement>('fit-result');
  if (changed('fit-result', pictures.fit)) {
    if (pictures.fit) putPicture(result, pictures.fit);
    else result.getContext('2d')!.clearRect(0, 0, result.width, result.height);
  }
  put($('status'), 'textContent', s.loaded ? `${s.name}${s.modified ? ` (${w.modified})` : ''}` : w.noFile);
  put($<HTMLButtonElement>('export-bin'), 'disabled', !s.loaded);
  put($<HTMLButtonElement>('export-image'), 'disabled', !s.loaded);
  put($<HTMLButtonElement>('export-logo'), 'disabled', !s.loaded || !s.dspLogo);
  drawTexts(v);
  drawCrop();
  document.body.dataset.frame = JSON.stringify(s.frame);
}

// The colour field shows the chosen entry of the palette in view.
function showEntry() {
  if (!view) return;
  const index = Math.max(0, Math.min(255, Math.trunc(Number($<HTMLInputElement>('entry').value) || 0)));
  const palette = $<HTMLInputElement>('view-day').checked ? view.palettes.day : view.palettes.night;
  const hex = (v: number) => v.toString(16).padStart(2, '0');
  $<HTMLInputElement>('entry-colour').value = `#${hex(palette[index * 3])}${hex(palette[index * 3 + 1])}${hex(palette[index * 3 + 2])}`;
}

// Hands bytes to the browser as a download.
function offer(bytes: Uint8Array, name: string) {
  const url = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

async function exportFile(request: Request, extension: string, suffix = '') {
  if (!view?.state.loaded || busy) return;
  const reply = await run(request);
  if (reply.ok && reply.bytes?.length) offer(reply.bytes, exportName(view.state.name, extension, suffix));
}

// --- texts ---

let textRows: TextRows = { rows: [], marks: '', stored: '' };
let textPosition = 0;
let textInfo: TextInfo | null = null;
let textReport: TextReport | null = null;
let lastPattern = '';

function overlongAllowed() { return $<HTMLInputElement>('overlong-allow').checked; }

function showRows(rows: TextRows) {
  textRows = rows;
  // A list read afresh has no marks: the last import's report went with it.
  if (!/[12]/.test(rows.marks)) textReport = null;
  const list = $<HTMLSelectElement>('text-list');
  const w = t();
  const options = rows.rows.map((row, i) => {
    const option = document.createElement('option');
    option.value = String(i);
    option.textContent = `${i + 1}: ${row}`;
    const mark = rows.marks[i];
    if (mark === '1') { option.className = 'imported'; option.title = w.imported; }
    else if (mark === '2') { option.className = 'refused'; option.title = w.refusedRow; }
    else if (rows.stored[i] === '1') option.className = 'stored';
    return option;
  });
  list.replaceChildren(...options);
  if (textPosition >= rows.rows.length) textPosition = 0;
  if (rows.rows.length) list.selectedIndex = textPosition;
  $<HTMLInputElement>('text-edit').value = rows.rows[textPosition] ?? '';
  if (rows.rows.length) requestTextInfo();
  else textInfo = null;
}

async function requestTextInfo() {
  const reply = await call({ op: 'textInfo', position: textPosition, overlong: overlongAllowed() });
  textInfo = reply.info ?? null;
  if (view) drawTexts(view);
}

function drawTexts(v: View) {
  const w = t();
  const texts = v.state.texts;
  const has = texts.count > 0;
  $('texts-status').textContent = !v.state.loaded ? '' : texts.refused
    ? texts.refused : [w.textsLoaded(texts.count), texts.stored ? w.textsStored(texts.stored) : ''].filter(Boolean).join(' · ');
  for (const id of ['search-next', 'text-store', 'export-txt', 'export-tsv']) put($<HTMLButtonElement>(id), 'disabled', !has);
  put($<HTMLInputElement>('text-edit'), 'disabled', !has);
  put($<HTMLInputElement>('import-texts'), 'disabled', !has);
  put($<HTMLButtonElement>('texts-accept'), 'disabled', !texts.stored);
  put($<HTMLButtonElement>('texts-discard'), 'disabled', !texts.stored);
  put($('text-number'), 'textContent', has ? w.textNumber(textPosition + 1) : '');
  put($('text-room'), 'textContent', has && textInfo ? w.textRoom(textInfo.gross, textInfo.net, textInfo.limit) : '');
  const warning = $('text-warning');
  put(warning, 'textContent', has && textInfo ? textInfo.warningText : '');
  put(warning, 'className', textInfo && has ? `warning-${textInfo.warning}` : '');
  const report = $('import-report');
  put(report, 'hidden', !textReport);
  if (textReport) {
    $('report-lines').replaceChildren(...textReport.refused.map((r) => {
      const li = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'link';
      button.textContent = r.line;
      button.addEventListener('click', () => { selectText(r.position); $('text-edit').focus(); });
      li.append(button);
      return li;
    }));
    put($('report-note'), 'textContent', textReport.note);
    put($('report-summary'), 'textContent', textReport.summary);
  }
}

function selectText(position: number) {
  textPosition = position;
  const list = $<HTMLSelectElement>('text-list');
  list.selectedIndex = position;
  list.options[position]?.scrollIntoView({ block: 'nearest' });
  $<HTMLInputElement>('text-edit').value = textRows.rows[position] ?? '';
  // As in the window: a newly chosen text starts locked to its net length.
  $<HTMLInputElement>('overlong-lock').checked = true;
  requestTextInfo();
}

async function storeText() {
  if (!view?.state.texts.count || busy) return;
  const reply = await run({ op: 'textStore', position: textPosition, text: $<HTMLInputElement>('text-edit').value, overlong: overlongAllowed() });
  if (reply.info !== undefined) textInfo = reply.info;
  if (view) drawTexts(view);
}

async function searchText() {
  const pattern = $<HTMLInputElement>('text-search').value;
  if (!pattern || !view?.state.texts.count) return;
  const reply = await run({ op: 'textSearch', pattern, restart: pattern !== lastPattern });
  lastPattern = pattern;
  const found = reply.hit ?? -1;
  $('search-result').textContent = found < 0 ? t().notFound : '';
  if (found >= 0) selectText(found);
}

async function importTexts(file: File, encoding: 0 | 2 = 0) {
  const bytes = await file.arrayBuffer();
  const reply = await run({ op: 'textImport', bytes, overlong: overlongAllowed(), encoding, name: file.name }, [bytes]);
  // Only the user knows whether a file that is UTF-8 but for a few bytes is Windows-1252 throughout.
  if (reply.strayBytes && encoding === 0 && window.confirm(`${reply.message}\n\n${t().readAsWindows1252}`))
    return importTexts(file, 2);
  if (reply.ok) {
    textReport = reply.report ?? null;
    if (view) drawTexts(view);
  }
}

// --- the crop frame over the photo ---

// The chosen photo goes to the worker once, read off the main thread and moved there, and
// each fit names it by its number: handing the file over at every fit would make the browser
// look the file up again, with the page waiting. A fit waits until the worker has the photo.
let photoNumber = 0;
let photoPosted: Promise<unknown> = Promise.resolve();
let photoBitmap: ImageBitmap | null = null;  // the photo 320 pixels wide
let photoSize: [number, number] = [0, 0];     // its own size
let cropZoom = 1;
let cropCentre: [number, number] | null = null;
let fittedOnce = false;
let drag: { x: number; y: number; centre: [number, number] } | null = null;

// The frame as the core placed it, moved to the centre the page holds while dragging.
function currentFrame(): [number, number, number, number] | null {
  const s = view?.state;
  if (!s || !photoBitmap || s.photo[0] !== photoSize[0] || s.photo[1] !== photoSize[1] || !s.frame[2]) return null;
  const [x, y, w, h] = s.frame;
  if (!drag || !cropCentre) return [x, y, w, h];
  return [cropCentre[0] - w / 2, cropCentre[1] - h / 2, w, h];
}

function cropScale(): number {
  const canvas = $<HTMLCanvasElement>('crop-view');
  return photoBitmap ? canvas.width / photoSize[0] : 1;
}

function drawCrop() {
  const box = $('crop-box');
  put(box, 'hidden', !photoBitmap);
  if (!photoBitmap) return;
  const canvas = $<HTMLCanvasElement>('crop-view');
  const width = 320;
  const height = Math.max(1, Math.round((photoSize[1] / photoSize[0]) * width));
  if (canvas.width !== width || canvas.height !== height) { canvas.width = width; canvas.height = height; }
  const context = canvas.getContext('2d')!;
  context.drawImage(photoBitmap, 0, 0, width, height);
  const frame = currentFrame();
  if (!frame) return;
  const k = cropScale();
  const [x, y, w, h] = frame.map((v) => v * k);
  context.fillStyle = 'rgba(0, 0, 0, 0.45)';
  context.beginPath();
  context.rect(0, 0, width, height);
  context.rect(x, y + h, w, -h);
  context.fill('evenodd');
  context.strokeStyle = '#fff';
  context.lineWidth = 2;
  context.strokeRect(x, y, w, h);
}

// The worker decodes the photo and sends it back 320 pixels wide: a full-size photo drawn at
// every redraw, or scaled here, would hold the page up.
async function loadPhotoPreview(file: File | undefined) {
  const number = ++photoNumber;
  const posted = file ? file.arrayBuffer().then((bytes) => call({ op: 'photo', photo: number, bytes }, [bytes]), () => null)
    : Promise.resolve(null);
  photoPosted = posted;
  photoBitmap?.close();
  photoBitmap = null;
  photoSize = [0, 0];
  cropZoom = 1;
  cropCentre = null;
  fittedOnce = false;
  $<HTMLInputElement>('zoom').value = '1';
  drawCrop();
  const photo = (await posted)?.photo;
  if (number !== photoNumber) {
    photo?.preview.close();
    return;
  }
  if (photo) {
    photoBitmap = photo.preview;
    photoSize = photo.size;
  }
  drawCrop();
}

// A changed frame fits again, once the photo was fitted.
async function refit() {
  if (!fittedOnce || busy) return;
  await fitPhoto();
}

function frameCentre(): [number, number] | null {
  const frame = currentFrame();
  return frame ? [frame[0] + frame[2] / 2, frame[1] + frame[3] / 2] : null;
}

function moveFrame(dx: number, dy: number) {
  const centre = frameCentre();
  const s = view?.state;
  if (!centre || !s) return;
  cropCentre = clampCentre([centre[0] + dx, centre[1] + dy], [s.frame[2], s.frame[3]], s.photo);
}

// Undo, redo and a new file read the texts again from the document: stored texts not yet
// written into it would be lost, so the user is asked first.
function textsMayGo(): boolean {
  return !view?.state.texts.stored || window.confirm(t().textsUnwritten);
}

function step(op: 'undo' | 'redo') {
  if (textsMayGo()) run({ op });
}

async function openFile(file: File) {
  if (!textsMayGo()) return;
  const bytes = await file.arrayBuffer();
  await run({ op: 'load', bytes, name: file.name }, [bytes]);
}

async function save() {
  if (!view?.state.loaded || busy) return;
  const mode = Number($<HTMLSelectElement>('colour-mode').value);
  const reply = await run({ op: 'save', mode });
  if (!reply.ok || !reply.bytes) return;
  offer(reply.bytes, downloadName(view.state.name));
  await run({ op: 'accept', mode });
}

function fitSettings(): FitSettings {
  const colours = Math.max(0, Math.min(256, Math.trunc(Number($<HTMLInputElement>('colours').value) || 0)));
  return {
    target: $<HTMLSelectElement>('target').value === '1' ? 1 : 0,
    mode: Number($<HTMLSelectElement>('crop').value) as 0 | 1 | 2,
    colours,
    background: parseColour($<HTMLInputElement>('background').value),
    keepLogo: $<HTMLInputElement>('keep-logo').checked,
    zoom: cropZoom,
    centre: cropCentre,
  };
}

async function fitPhoto() {
  const file = $<HTMLInputElement>('photo').files?.[0];
  if (!file || !view?.state.loaded) return;
  for (let posted = null; posted !== photoPosted;) await (posted = photoPosted);
  // The fit takes its time in the worker: the page says so and stays usable.
  const section = $('h-photo').closest('section')!;
  const progress = $('fit-busy');
  section.setAttribute('aria-busy', 'true');
  progress.hidden = false;
  $('fit').setAttribute('aria-busy', 'true');
  try {
    const reply = await run({ op: 'fit', photo: photoNumber, settings: fitSettings() });
    if (reply.ok) {
      fittedOnce = true;
      cropCentre = frameCentre();
      drawCrop();
    }
  } finally {
    $('fit').removeAttribute('aria-busy');
    section.removeAttribute('aria-busy');
    progress.hidden = true;
  }
}

$<HTMLInputElement>('open').addEventListener('change', async (event) => {
  const input = event.target as HTMLInputElement;
  const file = input.files?.[0];
  input.value = '';
  if (file) await openFile(file);
});
$('undo').addEventListener('click', () => step('undo'));
$('redo').addEventListener('click', () => step('redo'));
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
$<HTMLInputElement>('photo').addEventListener('change', (e) => {
  // The page's own button stands for the browser's, whose words are the browser's language.
  const file = (e.target as HTMLInputElement).files?.[0];
  put($('photo-name'), 'textContent', file?.name ?? '');
  loadPhotoPreview(file);
});
for (const id of ['target', 'crop']) $(id).addEventListener('change', () => { cropCentre = null; });
$('target').addEventListener('change', () => view && draw(view));

const cropView = $<HTMLCanvasElement>('crop-view');
cropView.addEventListener('pointerdown', (event) => {
  const centre = frameCentre();
  if (!centre) return;
  drag = { x: event.clientX, y: event.clientY, centre };
  cropCentre = centre;
  cropView.setPointerCapture(event.pointerId);
});
cropView.addEventListener('pointermove', (event) => {
  if (!drag || !view) return;
  const k = (cropView.clientWidth / cropView.width) * cropScale();  // screen pixels per photo pixel
  const s = view.state;
  const size: [number, number] = [s.frame[2], s.frame[3]];
  cropCentre = clampCentre(snapCentre([drag.centre[0] + (event.clientX - drag.x) / k,
    drag.centre[1] + (event.clientY - drag.y) / k], size), size, s.photo);
  drawCrop();
});
const endDrag = () => {
  if (!drag) return;
  drag = null;
  refit();
};
cropView.addEventListener('pointerup', endDrag);
cropView.addEventListener('pointercancel', endDrag);
let wheelTimer = 0;
function setZoom(zoom: number, later: boolean) {
  cropZoom = clampZoom(zoom);
  $<HTMLInputElement>('zoom').value = String(cropZoom);
  clearTimeout(wheelTimer);
  if (later) wheelTimer = window.setTimeout(refit, 200);
  else refit();
}
cropView.addEventListener('wheel', (event) => {
  event.preventDefault();
  setZoom(cropZoom * (event.deltaY < 0 ? 1.1 : 1 / 1.1), true);
}, { passive: false });
$('zoom').addEventListener('change', (e) => setZoom(Number((e.target as HTMLInputElement).value), false));
cropView.addEventListener('keydown', (event) => {
  const s = view?.state;
  if (!s) return;
  const step = (event.shiftKey ? 0.25 : 0.05) * Math.max(s.frame[2], s.frame[3]);
  const moves: Record<string, [number, number]> = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
  if (moves[event.key]) {
    event.preventDefault();
    moveFrame(...moves[event.key]);
    refit();
  } else if (event.key === '+' || event.key === '=') { event.preventDefault(); setZoom(cropZoom * 1.25, false); }
  else if (event.key === '-') { event.preventDefault(); setZoom(cropZoom / 1.25, false); }
});

$('export-bin').addEventListener('click', () => exportFile({ op: 'exportBin' }, 'BIN'));
$('export-image').addEventListener('click', () => exportFile({ op: 'exportBmp', logo: false, day: $<HTMLInputElement>('view-day').checked }, 'BMP'));
$('export-logo').addEventListener('click', () => exportFile({ op: 'exportBmp', logo: true, day: $<HTMLInputElement>('view-day').checked }, 'BMP', '_DSP'));

$('text-list').addEventListener('change', (e) => selectText(Number((e.target as HTMLSelectElement).value)));
$('text-form').addEventListener('submit', (event) => { event.preventDefault(); storeText(); });
$('search-form').addEventListener('submit', (event) => { event.preventDefault(); searchText(); });
$('text-search').addEventListener('input', () => { $('search-result').textContent = ''; });
for (const id of ['overlong-allow', 'overlong-lock']) $(id).addEventListener('change', requestTextInfo);
$('texts-accept').addEventListener('click', () => run({ op: 'textAccept' }).then(() => { textReport = null; if (view) drawTexts(view); }));
$('texts-discard').addEventListener('click', () => run({ op: 'textReread' }).then(() => { textReport = null; if (view) drawTexts(view); }));
$('export-txt').addEventListener('click', () => exportFile({ op: 'textExport', table: false }, 'TXT'));
$('export-tsv').addEventListener('click', () => exportFile({ op: 'textExport', table: true }, 'TSV'));
$<HTMLInputElement>('import-texts').addEventListener('change', async (event) => {
  const input = event.target as HTMLInputElement;
  const file = input.files?.[0];
  input.value = '';
  if (file) await importTexts(file);
});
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
  const inText = event.target instanceof HTMLInputElement && ['text', 'number', 'search'].includes(event.target.type);
  if (key === 'o') { event.preventDefault(); $('open').click(); }
  else if (key === 's') { event.preventDefault(); save(); }
  else if (inText) return;
  else if (key === 'z' && !event.shiftKey) { event.preventDefault(); if (view?.state.undo) step('undo'); }
  else if (key === 'y' || (key === 'z' && event.shiftKey)) { event.preventDefault(); if (view?.state.redo) step('redo'); }
});

window.addEventListener('beforeunload', (event) => {
  if (view?.state.modified || view?.state.texts.stored) {
    event.preventDefault();
    event.returnValue = '';
  }
});

// The page is usable once drawn: a request made before the core has started waits for it in
// the worker's queue. The service worker caches the files only after the core has started, so
// the first visit does not fetch everything twice at once.
translate();
document.body.dataset.ready = 'true';
requestAnimationFrame(() => performance.mark('usable'));
call({ op: 'init', language }).then((reply) => {
  lines = reply.lines ?? new Int32Array();
  if (!view) {
    view = reply.view;
    draw(view);
  }
  document.body.dataset.core = 'ready';
  performance.mark('core-ready');
  if ('serviceWorker' in navigator && import.meta.env.PROD) {
    navigator.serviceWorker.register('./sw.js').catch(() => {});
  }
});
