// Keeps the page working offline once it has been loaded: its own files are
// kept when the worker is installed, and each is asked of the server first
// and taken from what was kept when the server cannot be reached. Only the
// page's own files pass here; the page asks for nothing else.
const FILES = ['./', 'index.html', 'morvane-hdr-editor.js', 'morvane-hdr-editor.wasm', 'icon.svg', 'icon-256.png',
               'manifest.webmanifest'];
const KEPT = 'morvane-hdr-editor';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(KEPT).then((kept) => kept.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          event.waitUntil(caches.open(KEPT).then((kept) => kept.put(request, copy)));
        }
        return response;
      })
      .catch(() => caches.match(request, {ignoreSearch: true}).then((kept) => kept || Response.error())));
});
