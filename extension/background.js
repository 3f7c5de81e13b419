// The background: Chromium runs it as the service worker, which loads the other scripts itself;
// Firefox runs it after them as the last of the background scripts.
'use strict';

if (typeof importScripts === 'function')
  importScripts('messages.js', 'host-link.js', 'background-relay.js');

{
  const api = globalThis.browser || globalThis.chrome;
  relayTabCalls(api.runtime, new HostLink((handlers) => connectNativeHost(api.runtime, handlers)));
}
