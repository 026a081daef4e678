// On-screen keys where touch is the main input; ?keys=on asks for them anywhere and ?keys=off
// leaves them out. They never take the focus, so that a hardware keyboard and the system
// keyboard keep typing into the game. There the system keyboard comes only with the keyboard
// key, not with every tap on the screen.
import { backspaceCode, enterCode } from './keys.js';

// `changed` is called when the keys come or go, as the screen then has other room.
export function createTouchKeys({ root, touch, typing, keys }, push, changed) {
    const asked = new URLSearchParams(window.location.search).get('keys');
    const coarse = window.matchMedia('(pointer: coarse)');
    const typingOpen = () => typing.getAttribute('aria-pressed') === 'true';

    function show() {
        const shown = asked === 'on' || (asked !== 'off' && coarse.matches);
        root.classList.toggle('touch', shown);
        touch.hidden = !shown;
        keys.inputMode = shown && !typingOpen() ? 'none' : '';
        changed();
    }

    const codes = { Enter: enterCode, Backspace: backspaceCode };
    touch.addEventListener('pointerdown', (event) => event.preventDefault());
    touch.addEventListener('mousedown', (event) => event.preventDefault());
    for (const button of touch.querySelectorAll('button[data-key]')) {
        const key = button.dataset.key;
        button.addEventListener('click', () => push(codes[key] ?? key.codePointAt(0)));
    }
    typing.addEventListener('click', () => {
        const open = !typingOpen();
        typing.setAttribute('aria-pressed', String(open));
        keys.inputMode = open ? 'text' : 'none';
        // A field that has the focus shows or hides the keyboard only when it takes it anew.
        keys.blur();
        keys.focus({ preventScroll: true });
    });
    coarse.addEventListener('change', show);
    show();
}
