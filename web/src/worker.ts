// The core in its own thread: every request is one call of the core, answered with what the
// page draws next, so fitting a photo never blocks the page.
import createZarvelo, { type ZarveloCore } from './core/zarvelo.mjs';
import wasmUrl from './core/zarvelo.wasm?url';
import type { FitSettings, PictureSlot, Reply, Request, View } from './protocol';
import { commonFormats, isBmp, pictureFormat, type PictureFormat } from './files';
import { probes } from './probes';

const ready: Promise<ZarveloCore> = createZarvelo({ locateFile: () => wasmUrl });

function copyIn(core: ZarveloCore, bytes: Uint8Array): number {
  const ptr = core._malloc(Math.max(bytes.length, 1));
  core.HEAPU8.set(bytes, ptr);
  return ptr;  // the core frees it
}

// The pictures the page shows, each sent again only when its pixels changed: a fit changes
// the result alone, so the page redraws nothing else.
const lastSent = new Map<PictureSlot, { width: number; rgb: Uint8Array }>();

function toBitmap(width: number, height: number, rgb: Uint8Array): Promise<ImageBitmap> {
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
    rgba[j] = rgb[i];
    rgba[j + 1] = rgb[i + 1];
    rgba[j + 2] = rgb[i + 2];
    rgba[j + 3] = 255;
  }
  return createImageBitmap(new ImageData(rgba, width, height), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
}

function same(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < b.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// Reads the picture the core just handed out (its buffer is reused by the next call).
// A null pointer: no picture.
function take(core: ZarveloCore, slot: PictureSlot, ptr: number, changed: [PictureSlot, number, number, Uint8Array][]) {
  const width = ptr ? core._zv_preview_size(0) : 0;
  const height = ptr ? core._zv_preview_size(1) : 0;
  const rgb = core.HEAPU8.subarray(ptr, ptr + width * height * 3);
  const last = lastSent.get(slot);
  if (last && last.width === width && same(last.rgb, rgb)) return;
  const copy = rgb.slice();
  lastSent.set(slot, { width, rgb: copy });
  changed.push([slot, width, height, copy]);
}

async function view(core: ZarveloCore): Promise<[View, Transferable[]]> {
  const state = JSON.parse(core.UTF8ToString(core._zv_state()));
  const changed: [PictureSlot, number, number, Uint8Array][] = [];
  take(core, 'startDay', core._zv_preview(0, 1), changed);
  take(core, 'startNight', core._zv_preview(0, 0), changed);
  take(core, 'logoDay', core._zv_preview(1, 1), changed);
  take(core, 'logoNight', core._zv_preview(1, 0), changed);
  take(core, 'fit', state.fitted ? core._zv_fit_preview() : 0, changed);
  const pictures: View['pictures'] = {};
  const transfer: Transferable[] = [];
  for (const [slot, width, height, rgb] of changed) {
    const bitmap = width && height ? await toBitmap(width, height, rgb) : null;
    pictures[slot] = bitmap;
    if (bitmap) transfer.push(bitmap);
  }
  return [{
    state,
    pictures,
    palettes: {
      day: core.HEAPU8.slice(core._zv_palette(1), core._zv_palette(1) + 768),
      night: core.HEAPU8.slice(core._zv_palette(0), core._zv_palette(0) + 768),
    },
  }, transfer];
}

async function decode(file: Blob): Promise<ImageData | null> {
  try {
    const bitmap = await createImageBitmap(file, { imageOrientation: 'from-image', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d', { colorSpace: 'srgb' })!;
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    return context.getImageData(0, 0, canvas.width, canvas.height, { colorSpace: 'srgb' });
  } catch {
    return null;
  }
}

// The formats this browser decodes, found once by decoding the probes.
let decodable: Promise<PictureFormat[]> | null = null;
function decodableFormats(): Promise<PictureFormat[]> {
  decodable ??= Promise.all(Object.entries(probes).map(async ([format, base64]) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    try {
      (await createImageBitmap(new Blob([bytes]))).close();
      return format as PictureFormat;
    } catch {
      return null;
    }
  })).then((found) => [...commonFormats, ...found.filter((f): f is PictureFormat => f !== null)]);
  return decodable;
}

// A file the browser could not decode: damaged when it is of a format the browser takes,
// else the page names the format and the formats it takes.
async function undecodable(core: ZarveloCore, bytes: Uint8Array): Promise<Pick<Reply, 'ok' | 'unknownFormat'>> {
  core._zv_photo_undecodable();
  const format = pictureFormat(bytes);
  const formats = await decodableFormats();
  if (format && formats.includes(format)) return { ok: false };
  return { ok: false, unknownFormat: { format, formats } };
}

// The chosen photo, handed over once when chosen and decoded then: each fit of a moved or
// zoomed frame fits it without decoding the file again.
let source: { photo: number; bytes: Uint8Array; image: ImageData | null } | null = null;

// Takes the chosen photo; answers with its size and a copy 320 pixels wide that the page
// draws under the crop frame (none when the browser cannot decode it).
async function takePhoto(photo: number, buffer: ArrayBuffer): Promise<Pick<Reply, 'ok' | 'photo'>> {
  const bytes = new Uint8Array(buffer);
  const image = await decode(new Blob([buffer]));
  source = { photo, bytes, image: isBmp(bytes) ? null : image };
  if (!image) return { ok: true };
  const height = Math.max(1, Math.round((image.height / image.width) * 320));
  const preview = await createImageBitmap(image, { resizeWidth: 320, resizeHeight: height, resizeQuality: 'medium' });
  return { ok: true, photo: { size: [image.width, image.height], preview } };
}

async function fit(core: ZarveloCore, photo: number, s: FitSettings): Promise<Pick<Reply, 'ok' | 'unknownFormat'>> {
  if (source?.photo !== photo) return { ok: core._zv_photo_undecodable() === 1 };
  core._zv_set_keep_logo(s.keepLogo ? 1 : 0);
  const { bytes, image } = source;
  if (isBmp(bytes)) {
    return { ok: core._zv_fit_bmp(copyIn(core, bytes), bytes.length, s.target, s.mode, s.colours, s.background,
      s.zoom, s.centre ? s.centre[0] : -1, s.centre ? s.centre[1] : -1) === 1 };
  }
  if (!image) return undecodable(core, bytes.subarray(0, 16));
  return fitDecoded(core, image, s);
}

function fitDecoded(core: ZarveloCore, image: ImageData, s: FitSettings): Pick<Reply, 'ok'> {
  const rgba = new Uint8Array(image.data.buffer, image.data.byteOffset, image.data.byteLength);
  return { ok: core._zv_fit_photo(copyIn(core, rgba), image.width, image.height, s.target, s.mode, s.colours,
    s.background, s.zoom, s.centre ? s.centre[0] : -1, s.centre ? s.centre[1] : -1) === 1 };
}

async function handle(core: ZarveloCore, request: Request): Promise<Omit<Reply, 'id' | 'view' | 'message'>> {
  switch (request.op) {
    case 'init': {
      core._zv_set_language(request.language === 'en' ? 1 : 0);
      const count = core._malloc(4);
      const ptr = core._zv_overlay_lines(count);
      const segments = core.HEAP32[count >> 2];
      core._free(count);
      return { ok: true, lines: core.HEAP32.slice(ptr >> 2, (ptr >> 2) + segments * 5) };
    }
    case 'language':
      core._zv_set_language(request.language === 'en' ? 1 : 0);
      return { ok: true };
    case 'load': {
      const bytes = new Uint8Array(request.bytes);
      const nameLength = core.lengthBytesUTF8(request.name) + 1;
      const name = core._malloc(nameLength);
      core.stringToUTF8(request.name, name, nameLength);
      const ok = core._zv_load(copyIn(core, bytes), bytes.length, name) === 1;
      core._free(name);
      return { ok };
    }
    case 'grid': return { ok: core._zv_grid(request.on ? 1 : 0) === 1 };
    case 'undo': return { ok: core._zv_undo() === 1 };
    case 'redo': return { ok: core._zv_redo() === 1 };
    case 'fixDayNight': return { ok: core._zv_fix_day_night(request.day ? 1 : 0) === 1 };
    case 'colour': {
      const [r, g, b] = request.rgb;
      return { ok: core._zv_set_colour(request.day ? 1 : 0, request.index, r, g, b) === 1 };
    }
    case 'save': {
      const ptr = core._zv_save(request.mode);
      if (!ptr) return { ok: false };
      return { ok: true, bytes: core.HEAPU8.slice(ptr, ptr + core._zv_saved_size()) };
    }
    case 'accept': return { ok: core._zv_accept_saved(request.mode) === 1 };
    case 'photo': return takePhoto(request.photo, request.bytes);
    case 'fit': return fit(core, request.photo, request.settings);
    case 'apply': return { ok: core._zv_apply_fit() === 1 };
    case 'textInfo': return { ok: true, info: JSON.parse(core.UTF8ToString(core._zv_text_info(request.position, request.overlong ? 1 : 0))) };
    case 'textStore': {
      const text = stringIn(core, request.text);
      const ok = core._zv_text_store(request.position, text, request.overlong ? 1 : 0) === 1;
      core._free(text);
      return { ok, info: JSON.parse(core.UTF8ToString(core._zv_text_info(request.position, request.overlong ? 1 : 0))) };
    }
    case 'textSearch': {
      const pattern = stringIn(core, request.pattern);
      const hit = core._zv_text_search(pattern, request.restart ? 1 : 0);
      core._free(pattern);
      return { ok: true, hit };
    }
    case 'textExport': return { ok: true, bytes: out(core, core._zv_text_export(request.table ? 1 : 0)) };
    case 'textImport': {
      const bytes = new Uint8Array(request.bytes);
      const name = stringIn(core, request.name);
      const code = core._zv_text_import(copyIn(core, bytes), bytes.length, request.overlong ? 1 : 0, request.encoding, name);
      core._free(name);
      const ok = code === 1;
      return { ok, strayBytes: code === 2, report: ok ? JSON.parse(core.UTF8ToString(core._zv_text_report())) : undefined };
    }
    case 'textAccept': return { ok: core._zv_text_accept() === 1 };
    case 'textReread': core._zv_text_reread(); return { ok: true };
    case 'exportBin': return { ok: true, bytes: out(core, core._zv_export_bin()) };
    case 'exportBmp': return { ok: true, bytes: out(core, core._zv_export_bmp(request.logo ? 1 : 0, request.day ? 1 : 0)) };
  }
}

function stringIn(core: ZarveloCore, text: string): number {
  const length = core.lengthBytesUTF8(text) + 1;
  const ptr = core._malloc(length);
  core.stringToUTF8(text, ptr, length);
  return ptr;
}

function out(core: ZarveloCore, ptr: number): Uint8Array {
  return core.HEAPU8.slice(ptr, ptr + core._zv_out_size());
}

// The text list goes to the page only when it changed.
let textsSent = -1;

// One request at a time, in order.
let queue: Promise<unknown> = Promise.resolve();
self.onmessage = (event: MessageEvent<{ id: number; request: Request }>) => {
  queue = queue.then(async () => {
    const core = await ready;
    const { id, request } = event.data;
    const result = await handle(core, request);
    const [shown, transfer] = await view(core);
    const reply: Reply = { id, ...result, message: core.UTF8ToString(core._zv_message()), view: shown };
    if (reply.view.state.texts.generation !== textsSent) {
      textsSent = reply.view.state.texts.generation;
      reply.rows = JSON.parse(core.UTF8ToString(core._zv_text_rows()));
    }
    if (reply.bytes) transfer.push(reply.bytes.buffer);
    if (reply.photo) transfer.push(reply.photo.preview);
    (self as unknown as Worker).postMessage(reply, transfer);
  });
};
