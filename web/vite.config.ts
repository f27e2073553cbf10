import { defineConfig, type Plugin } from 'vitest/config';

// A service worker that keeps every file of this build, so the page works offline after the
// first visit. Its cache name carries the build's files, so a new build replaces the old.
function offline(): Plugin {
  return {
    name: 'zarvelo-offline',
    apply: 'build',
    generateBundle(_options, bundle) {
      const files = ['./', './index.html', './manifest.webmanifest', './icon.svg',
        ...Object.keys(bundle).filter((f) => f !== 'index.html').map((f) => `./${f}`)];
      let hash = 0;
      for (const c of files.join('\n')) hash = (Math.imul(hash, 31) + c.charCodeAt(0)) | 0;
      const cache = `zarvelo-${(hash >>> 0).toString(16)}`;
      this.emitFile({
        type: 'asset',
        fileName: 'sw.js',
        source: `// Generated at build time: the files of this build, cached for offline use.
const CACHE = ${JSON.stringify(cache)};
const FILES = ${JSON.stringify(files)};
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});
self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true, ignoreVary: true })
    .then((hit) => hit || fetch(e.request))));
});
`,
      });
    },
  };
}

export default defineConfig({
  base: './',
  plugins: [offline()],
  build: { outDir: 'dist', emptyOutDir: true, target: 'es2022', assetsInlineLimit: 0 },
  worker: { format: 'es' },
  server: { host: '127.0.0.1' },
  preview: { host: '127.0.0.1', port: 4173 },
  test: { include: ['src/**/*.test.ts'] },
});
