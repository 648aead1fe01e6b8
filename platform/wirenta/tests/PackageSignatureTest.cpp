// Package signatures: made with the private key, accepted only with its public key over
// the same digest.
#include <gtest/gtest.h>

#include "platform/wirenta/PackageSignature.h"
#include "platform/wirenta/tests/SigningKeys.h"

namespace {

TEST(PackageSignatureTest, OnlyTheKeysOwnerSignsADigestThatVerifies) {
    const std::string digest = packageDigestOf("package bytes");
    EXPECT_EQ(64u, digest.size());
    EXPECT_EQ(packageDigestOf("package bytes"), digest);
    std::string signature, publicKey, otherKey;
    ASSERT_TRUE(signPackageDigest(testing_keys::kPrivateKey, digest, signature));
    ASSERT_TRUE(publicKeyOf(testing_keys::kPrivateKey, publicKey));
    ASSERT_TRUE(publicKeyOf(testing_keys::kOtherPrivateKey, otherKey));
    EXPECT_EQ(44u, publicKey.size());
    EXPECT_TRUE(verifyPackageDigest(publicKey, digest, signature));

    std::string flipped = signature;
    flipped[3] = flipped[3] == 'A' ? 'B' : 'A';
    const struct {
        std::string key, digest, signature;
    } refused[] = {
        {otherKey, digest, signature},
        {publicKey, packageDigestOf("tampered bytes"), signature},
        {publicKey, digest, flipped},
        {publicKey, digest, ""},
        {publicKey, digest, signature + "===="},
        {"", digest, signature},
        {"not a key", digest, signature},
        {publicKey.substr(0, 40), digest, signature},
    };
    for (const auto& c : refused) EXPECT_FALSE(verifyPackageDigest(c.key, c.digest, c.signature)) << c.signature;
    EXPECT_FALSE(signPackageDigest("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n", digest, signature));
    EXPECT_FALSE(publicKeyOf("", publicKey));
}

TEST(PackageSignatureTest, AGeneratedKeySignsAndEachGeneratedKeyIsItsOwn) {
    std::string first, second, signature, firstPublic, secondPublic;
    ASSERT_TRUE(generateSigningKey(first));
    ASSERT_TRUE(generateSigningKey(second));
    EXPECT_EQ(0u, first.find("-----BEGIN PRIVATE KEY-----"));
    ASSERT_TRUE(publicKeyOf(first, firstPublic));
    ASSERT_TRUE(publicKeyOf(second, secondPublic));
    EXPECT_NE(firstPublic, secondPublic);
    const std::string digest = packageDigestOf("package bytes");
    ASSERT_TRUE(signPackageDigest(first, digest, signature));
    EXPECT_TRUE(verifyPackageDigest(firstPublic, digest, signature));
    EXPECT_FALSE(verifyPackageDigest(secondPublic, digest, signature));
}

}  // namespace
