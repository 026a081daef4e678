// The service worker keeps the site for offline play, with the pictures of `language`. A new
// version that it fetches while a game runs is used from the next start on; `updated` is
// called when one has taken over.
export function registerWorker(updated, language) {
    if (!('serviceWorker' in navigator) || !window.isSecureContext)
        return;
    // The first worker to take a page that had none brings the version already running; any
    // worker after it brings a new one.
    let controlled = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (controlled)
            updated();
        controlled = true;
    });
    navigator.serviceWorker.ready.then((registration) => registration.active?.postMessage({ language }));
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
        console.warn('Offline play is not available: ' + error.message);
    });
}
