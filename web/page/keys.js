// The keys for the game: a queue that the game waits on, filled from the keyboard and from the
// text that on-screen keyboards put into the page's hidden field.

// Key codes shared with BrowserBackend.cpp; a code point above zero is a character.
export const enterCode = -1;
export const backspaceCode = -2;
export const otherCode = -3;

const ignored = new Set([
    'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
    'CapsLock', 'NumLock', 'ScrollLock', 'Symbol', 'SymbolLock', 'Dead', 'Compose',
    'Process', 'Unidentified',
]);

// The game's code for a key press, or null for what the browser keeps: modifiers alone, dead
// keys, shortcuts with Ctrl or Meta (AltGr, seen as Ctrl+Alt, still types) and F1-F24.
function keyCode(event) {
    const key = event.key;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    const shortcut = (event.ctrlKey && !event.altKey && !altGraph) || event.metaKey;
    if (event.isComposing || ignored.has(key) || shortcut || /^F\d+$/.test(key))
        return null;
    if (key === 'Enter')
        return enterCode;
    if (key === 'Backspace')
        return backspaceCode;
    const characters = Array.from(key);
    if (characters.length === 1)
        return characters[0].codePointAt(0);
    return otherCode;
}

// `onWait` is called whenever the game starts waiting with no key queued; `playing()` says
// whether the game still takes keys.
export function createKeys({ frame, keys }, playing, onWait) {
    const queue = [];
    let wake = null;

    function push(code) {
        if (!playing())
            return;
        queue.push(code);
        if (wake) {
            const resolve = wake;
            wake = null;
            resolve(1);
        }
    }

    // Resolves to 1 when a key is queued, or to 0 after `milliseconds` (never if negative).
    function waitForKey(milliseconds) {
        if (queue.length > 0)
            return Promise.resolve(1);
        onWait();
        // Marks a wait for the player, as against a pause or a poll, for whoever drives the page.
        if (milliseconds < 0)
            frame.dataset.waiting = 'key';
        return new Promise((resolve) => {
            let timer = null;
            wake = (value) => {
                if (timer !== null)
                    clearTimeout(timer);
                delete frame.dataset.waiting;
                resolve(value);
            };
            if (milliseconds >= 0) {
                timer = setTimeout(() => {
                    wake = null;
                    resolve(0);
                }, Math.min(milliseconds, 0x7fffffff));
            }
        });
    }

    // The game waits no more: nothing wakes it again.
    function stop() {
        wake = null;
        delete frame.dataset.waiting;
    }

    window.addEventListener('keydown', (event) => {
        // Tab moves the focus, and a button takes the keys that press it; the rest still play.
        const pressesButton = event.target instanceof HTMLButtonElement
            && (event.key === 'Enter' || event.key === ' ');
        if (!playing() || event.key === 'Tab' || pressesButton)
            return;
        const code = keyCode(event);
        if (code === null)
            return;
        event.preventDefault();
        push(code);
    });

    // On-screen keyboards send no usable key presses, only the text they put into the field.
    keys.addEventListener('input', (event) => {
        if (event.inputType === 'deleteContentBackward')
            push(backspaceCode);
        else if (event.inputType === 'insertLineBreak')
            push(enterCode);
        else if (event.data)
            for (const character of event.data)
                push(character.codePointAt(0));
        keys.value = '';
    });

    // The keys go to the game wherever the focus is not on a control of the page, so it comes
    // back to the game when nothing else holds it; Tab still takes it to the page's buttons.
    function keepFocus() {
        const holder = document.activeElement;
        if (playing() && (holder === null || holder === document.body))
            keys.focus({ preventScroll: true });
    }
    frame.addEventListener('pointerdown', () => setTimeout(() => keys.focus({ preventScroll: true }), 0));
    keys.addEventListener('blur', () => setTimeout(keepFocus, 0));
    window.addEventListener('focus', keepFocus);

    return {
        push,
        waitForKey,
        stop,
        keepFocus,
        hasKey: () => queue.length > 0,
        takeKey: () => (queue.length > 0 ? queue.shift() : 0),
    };
}
