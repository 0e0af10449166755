// A JCE provider (SunJCE, or BouncyCastle when its jar is on the class path)
// answering one request a line, fields in hex and "-" for none:
//   enc|dec PROVIDER TRANSFORMATION KEYALGORITHM KEY IV AAD TAGBITS DATA
//   digest PROVIDER ALGORITHM DATA      hmac PROVIDER ALGORITHM KEY DATA
// The answer is hex ("-" when empty), or "ERR" and the exception.
import java.io.*;
import java.security.*;
import java.security.spec.AlgorithmParameterSpec;
import java.util.HexFormat;
import javax.crypto.*;
import javax.crypto.spec.*;

public class JcePeer {
    public static void main(String[] args) throws Exception {
        try {
            Security.addProvider((Provider) Class.forName("org.bouncycastle.jce.provider.BouncyCastleProvider")
                    .getDeclaredConstructor().newInstance());
        } catch (ClassNotFoundException absent) {
        }
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in));
        PrintStream out = new PrintStream(new BufferedOutputStream(System.out), false);
        for (String line; (line = in.readLine()) != null;) {
            try {
                byte[] answer = answer(line.trim().split(" "));
                out.println(answer.length == 0 ? "-" : HexFormat.of().formatHex(answer));
            } catch (Exception e) {
                out.println("ERR " + e.toString().replace('\n', ' '));
            }
        }
        out.flush();
    }

    static byte[] bytes(String hex) {
        return hex.equals("-") ? new byte[0] : HexFormat.of().parseHex(hex);
    }

    static byte[] answer(String[] f) throws Exception {
        if (f[0].equals("digest")) return MessageDigest.getInstance(f[2], f[1]).digest(bytes(f[3]));
        if (f[0].equals("hmac")) {
            Mac mac = Mac.getInstance(f[2], f[1]);
            mac.init(new SecretKeySpec(bytes(f[3]), f[2]));
            return mac.doFinal(bytes(f[4]));
        }
        Cipher cipher = Cipher.getInstance(f[2], f[1]);
        SecretKeySpec key = new SecretKeySpec(bytes(f[4]), f[3]);
        byte[] iv = bytes(f[5]);
        AlgorithmParameterSpec spec = null;
        if (f[2].contains("/GCM/") || f[2].contains("/CCM/")) spec = new GCMParameterSpec(Integer.parseInt(f[7]), iv);
        else if (iv.length > 0) spec = new IvParameterSpec(iv);
        int mode = f[0].equals("enc") ? Cipher.ENCRYPT_MODE : Cipher.DECRYPT_MODE;
        if (spec == null) cipher.init(mode, key);
        else cipher.init(mode, key, spec);
        byte[] aad = bytes(f[6]);
        if (aad.length > 0) cipher.updateAAD(aad);
        return cipher.doFinal(bytes(f[8]));
    }
}
