// The Emscripten module built from web/binding (copied here by scripts/web.sh).
export interface ZarveloCore {
  HEAPU8: Uint8Array;
  HEAP32: Int32Array;
  _malloc(size: number): number;
  _free(ptr: number): void;
  _zv_set_language(english: number): void;
  _zv_message(): number;
  _zv_load(bytes: number, size: number, name: number): number;
  _zv_state(): number;
  _zv_preview(which: number, day: number): number;
  _zv_preview_size(height: number): number;
  _zv_palette(day: number): number;
  _zv_overlay_lines(segments: number): number;
  _zv_grid(on: number): number;
  _zv_undo(): number;
  _zv_redo(): number;
  _zv_fix_day_night(day: number): number;
  _zv_set_colour(day: number, index: number, r: number, g: number, b: number): number;
  _zv_save(mode: number): number;
  _zv_saved_size(): number;
  _zv_accept_saved(mode: number): number;
  _zv_fit_photo(rgba: number, w: number, h: number, target: number, mode: number, colours: number,
    background: number, zoom: number, cx: number, cy: number): number;
  _zv_fit_bmp(bytes: number, size: number, target: number, mode: number, colours: number, background: number,
    zoom: number, cx: number, cy: number): number;
  _zv_set_keep_logo(keep: number): void;
  _zv_fit_preview(): number;
  _zv_apply_fit(): number;
  _zv_photo_undecodable(): number;
  _zv_text_rows(): number;
  _zv_text_info(position: number, allowOverlong: number): number;
  _zv_text_store(position: number, utf8: number, allowOverlong: number): number;
  _zv_text_search(utf8: number, restart: number): number;
  _zv_text_export(table: number): number;
  _zv_text_import(bytes: number, size: number, allowOverlong: number, encoding: number, name: number): number;
  _zv_text_report(): number;
  _zv_text_accept(): number;
  _zv_text_reread(): void;
  _zv_export_bin(): number;
  _zv_export_bmp(which: number, day: number): number;
  _zv_out_size(): number;
  UTF8ToString(ptr: number): string;
  stringToUTF8(text: string, ptr: number, max: number): void;
  lengthBytesUTF8(text: string): number;
}
export default function createZarvelo(options?: { locateFile?: (path: string) => string }): Promise<ZarveloCore>;
