// The content script: the page's calls go to the background, one runtime message each.
'use strict';

{
  const api = globalThis.browser || globalThis.chrome;
  relayPageCalls(window, (message) => api.runtime.sendMessage(message));
}
