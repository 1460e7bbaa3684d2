// Asks the browser never to evict the local store; a refusal changes nothing else.
export async function demanderStockagePersistant(): Promise<void> {
  try {
    await navigator.storage?.persist?.();
  } catch {
    // Some web views lack the call or refuse it: the store still works.
  }
}
